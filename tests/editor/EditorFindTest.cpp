// Find and replace over every base: letters in any case and ё as е, the count of matches, the
// match selected; and the warning of a repeated question, which names the other one and goes
// to it.
#include <QLabel>
#include <QTreeWidget>

#include "tests/editor/EditorFixture.h"

namespace {

using editor::Field;
using editor::Place;
using editortest::TypeInto;

class EditorFindTest : public editortest::EditorFixture {
  protected:
    // The field's text made text, as the author types it over the old one.
    void Retype(const Place& place, Field field, const QString& text) {
        window->Choose(place);
        Edit(field)->selectAll();
        TypeInto(Edit(field), text);
    }
    QLineEdit* FindField() const {
        return window->findChild<QLineEdit*>(QStringLiteral("findText"));
    }
    QString Count() const {
        const auto* count = window->findChild<QLabel*>(QStringLiteral("findCount"));
        return count ? count->text() : QStringLiteral("(no count shown)");
    }
};

TEST_F(EditorFindTest, FindGoesThroughEveryBaseIgnoringCaseAndYo) {
    Retype({2, 0, 0}, Field::Answer3, QStringLiteral("Ёлкиндорф"));
    Retype({4, 1, 2}, Field::Question, QStringLiteral("Кто снял мультфильм «ЁЛКИНДОРФ в тумане»?"));
    window->Choose({0, 0, 0});
    FindField()->setText(QStringLiteral("елкиндорф"));

    Trigger("actionFindNext");
    EXPECT_EQ(window->Current(), (Place{2, 0, 0}));
    EXPECT_EQ(Count(), QStringLiteral("1 из 2"));
    EXPECT_EQ(Edit(Field::Answer3)->selectedText(), QStringLiteral("Ёлкиндорф"));
    Trigger("actionFindNext");
    EXPECT_EQ(window->Current(), (Place{4, 1, 2}));
    EXPECT_EQ(Count(), QStringLiteral("2 из 2"));
    EXPECT_EQ(Edit(Field::Question)->selectedText(), QStringLiteral("ЁЛКИНДОРФ"));
    Trigger("actionFindNext");  // round to the first
    EXPECT_EQ(window->Current(), (Place{2, 0, 0}));
    Trigger("actionFindPrevious");
    EXPECT_EQ(window->Current(), (Place{4, 1, 2}));

    FindField()->setText(QStringLiteral("нет такого текста нигде"));
    Trigger("actionFindNext");
    EXPECT_EQ(window->Current(), (Place{4, 1, 2}));
    EXPECT_EQ(Count(), QStringLiteral("не найдено"));
}

TEST_F(EditorFindTest, ReplaceOneAndReplaceAllAreEditsThatUndo) {
    Retype({2, 0, 0}, Field::Answer3, QStringLiteral("Ёлкиндорф и елкиндорф"));
    Retype({4, 1, 2}, Field::Question, QStringLiteral("Кто снял «Елкиндорфа в тумане»?"));
    window->UndoStack().clear();
    window->Choose({0, 0, 0});
    FindField()->setText(QStringLiteral("ёлкиндорф"));
    auto* replace = window->findChild<QLineEdit*>(QStringLiteral("replaceText"));
    replace->setText(QStringLiteral("Ослик"));

    Trigger("actionReplace");  // the first finds
    EXPECT_EQ(window->UndoStack().count(), 0);
    Trigger("actionReplace");  // then it replaces and goes on to the next
    EXPECT_EQ(Tier(2, 0).At(0).answers[2].text, "Ослик и елкиндорф");
    EXPECT_EQ(window->UndoStack().count(), 1);
    EXPECT_EQ(Count(), QStringLiteral("1 из 2"));
    EXPECT_EQ(Edit(Field::Answer3)->selectedText(), QStringLiteral("елкиндорф"));

    Trigger("actionReplaceAll");
    EXPECT_EQ(Tier(2, 0).At(0).answers[2].text, "Ослик и Ослик");
    EXPECT_EQ(Tier(4, 1).At(2).text, "Кто снял «Ослика в тумане»?");
    EXPECT_EQ(window->UndoStack().count(), 2);
    Trigger("actionUndo");  // all of them at once
    EXPECT_EQ(Tier(2, 0).At(0).answers[2].text, "Ослик и елкиндорф");
    EXPECT_EQ(Tier(4, 1).At(2).text, "Кто снял «Елкиндорфа в тумане»?");
}

TEST_F(EditorFindTest, TheRepeatedQuestionsWarningNamesTheOtherAndGoesToIt) {
    const QString text = QString::fromStdString(Tier(0, 0).At(1).text);
    Retype({0, 2, 4}, Field::Question, text);
    window->CheckNow();
    auto* problems = window->findChild<QTreeWidget*>(QStringLiteral("problemList"));
    // Found anew each time: the panel is filled again whenever the place changes.
    const auto warning = [problems]() -> QTreeWidgetItem* {
        for (int i = 0; i < problems->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = problems->topLevelItem(i);
            if (item->text(3).contains(QStringLiteral("уровень 1, вопрос 2"))) {
                return item;
            }
        }
        return nullptr;
    };
    ASSERT_NE(warning(), nullptr);
    EXPECT_EQ(warning()->text(0), QStringLiteral("3"));
    EXPECT_EQ(warning()->text(1), QStringLiteral("5"));
    window->Choose({0, 1, 0});
    emit problems->itemActivated(warning(), 0);
    EXPECT_EQ(window->Current(), (Place{0, 2, 4}));  // first to the question warned of
    ASSERT_NE(warning(), nullptr);
    emit problems->itemActivated(warning(), 0);
    EXPECT_EQ(window->Current(), (Place{0, 0, 1}));  // then to the other one
}

}  // namespace
