// The editor's words: Qt's own buttons in Russian, and the names of edits in the menu.
#include <QDialogButtonBox>
#include <QPushButton>

#include "platform/QtTranslations.h"
#include "tests/editor/EditorFixture.h"

namespace {

using editor::Field;
using editortest::TypeInto;

class EditorWordsTest : public editortest::EditorFixture {};

TEST_F(EditorWordsTest, QtsOwnButtonsAreRussianForTheRussianLocale) {
    // A new box is built at each call, so its text is looked up with the translator installed at
    // that moment.
    const auto cancelText = [] {
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        return buttons.button(QDialogButtonBox::Cancel)->text();
    };
    // English needs no translator: null here is the expected result, and Qt's built-in text stays.
    EXPECT_EQ(platform::InstallQtTranslations(QLocale(QLocale::English)), nullptr);
    EXPECT_EQ(cancelText(), QStringLiteral("Cancel"));
    {
        // The returned object keeps the translation in force and lives only to the end of this
        // block.
        const auto words = platform::InstallQtTranslations(QLocale(QLocale::Russian));
        ASSERT_NE(words, nullptr) << "qt6-translations-l10n is not installed";
        EXPECT_EQ(cancelText(), QStringLiteral("Отмена"));
    }
    EXPECT_EQ(cancelText(), QStringLiteral("Cancel"));  // removed with the translator
}

TEST_F(EditorWordsTest, TheMenuNamesEachEditInTheAccusative) {
    struct Case {
        const char* name;
        std::function<void()> make;
        QString undo;
    };
    // Each name follows the verb, so it stands in the accusative; the number in it is that of the
    // answer edited, counted from 1.
    const std::vector<Case> cases = {
        {"typing an answer", [&] { TypeInto(Edit(Field::Answer3), QStringLiteral("ы")); },
         QStringLiteral("&Отменить правку ответа 3")},
        {"the right answer", [&] { Trigger("actionRight4"); },
         QStringLiteral("&Отменить выбор верного ответа 4")},
        {"a copy", [&] { Trigger("actionDuplicate"); }, QStringLiteral("&Отменить копию вопроса")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->Choose({0, 0, 0});
        c.make();
        EXPECT_EQ(Action("actionUndo")->text(), c.undo);
        // Moves the edit over to the redo action, and puts the bases back for the next case.
        Trigger("actionUndo");
        QString redo = c.undo;
        // Only the verb differs between the two menu items, so the expected redo text is made from
        // the undo text.
        redo.replace(QStringLiteral("&Отменить"), QStringLiteral("&Повторить"));
        EXPECT_EQ(Action("actionRedo")->text(), redo);
    }
}

}  // namespace
