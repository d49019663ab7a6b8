// Several questions at once (deleted, moved by the menu or dropped on a tier of the tree), the
// right-click menus, the recent bases, the help on F1 and the word on the extra line.
#include <QDropEvent>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QTreeWidget>

#include "editor/QuestionListModel.h"
#include "editor/TreeDrops.h"
#include "tests/editor/EditorFixture.h"

namespace {

using editor::Field;
using editor::Place;

class EditorManyTest : public editortest::EditorFixture {
  protected:
    QListView* List() const {
        return window->findChild<QListView*>(QStringLiteral("questionList"));
    }
    QTreeWidget* Tree() const {
        return window->findChild<QTreeWidget*>(QStringLiteral("baseTree"));
    }
    void Select(const std::vector<int>& rows) {
        List()->selectionModel()->clearSelection();
        for (const int row : rows) {
            List()->selectionModel()->select(List()->model()->index(row, 0),
                                             QItemSelectionModel::Select);
        }
    }
    std::vector<std::string> Texts(int base, int tier) const {
        std::vector<std::string> texts;
        for (size_t q = 0; q < Tier(base, tier).Size(); ++q) {
            texts.push_back(Tier(base, tier).At(q).text);
        }
        return texts;
    }
};

TEST_F(EditorManyTest, SeveralQuestionsAreDeletedAndMovedAsOneEdit) {
    const std::vector<std::string> first = Texts(0, 0);
    const std::vector<std::string> second = Texts(0, 1);
    window->Choose({0, 0, 1});
    Select({1, 3, 4});
    Trigger("actionDelete");
    std::vector<std::string> left = first;
    left.erase(left.begin() + 3, left.begin() + 5);
    left.erase(left.begin() + 1);
    EXPECT_EQ(Texts(0, 0), left);
    EXPECT_EQ(window->UndoStack().count(), 1);
    Trigger("actionUndo");
    EXPECT_EQ(Texts(0, 0), first);

    // By the menu, to the end of another tier, in their order.
    window->Choose({0, 0, 0});
    Select({0, 2});
    dialogs.choice = 0;  // the first other tier: the first base's second
    Trigger("actionMoveTo");
    std::vector<std::string> moved = second;
    moved.push_back(first[0]);
    moved.push_back(first[2]);
    EXPECT_EQ(Texts(0, 1), moved);
    EXPECT_EQ(Tier(0, 0).Size(), first.size() - 2);
    EXPECT_EQ(window->Current(), (Place{0, 1, static_cast<int>(second.size())}));
    Trigger("actionUndo");
    EXPECT_EQ(Texts(0, 0), first);
    EXPECT_EQ(Texts(0, 1), second);
}

TEST_F(EditorManyTest, QuestionsDroppedOnATierOfTheTreeMoveThere) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const std::vector<std::string> first = Texts(0, 0);
    const size_t before = Tier(2, 2).Size();
    window->Choose({0, 0, 5});
    Select({5, 6});
    QTreeWidgetItem* target = Tree()->topLevelItem(2);
    target->setExpanded(true);
    QApplication::processEvents();
    const QPoint at = Tree()->visualItemRect(target->child(2)).center();
    std::unique_ptr<QMimeData> data(
        List()->model()->mimeData({List()->model()->index(5, 0), List()->model()->index(6, 0)}));
    // Given to the tree's drop handling as the window system gives it in a drag (an event
    // sent from here does not reach it without a drag under way).
    auto* drops = Tree()->findChild<editor::TreeDrops*>();
    ASSERT_NE(drops, nullptr);
    QDropEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier,
                     QEvent::DragMove);
    drops->eventFilter(Tree()->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    drops->eventFilter(Tree()->viewport(), &drop);
    QApplication::processEvents();
    ASSERT_EQ(Tier(2, 2).Size(), before + 2);
    EXPECT_EQ(Tier(2, 2).At(before).text, first[5]);
    EXPECT_EQ(Tier(2, 2).At(before + 1).text, first[6]);
    EXPECT_EQ(Tier(0, 0).Size(), first.size() - 2);
    EXPECT_EQ(window->Current(), (Place{2, 2, static_cast<int>(before)}));
}

TEST_F(EditorManyTest, MenusHelpAndTheExtraLineSayWhatTheyAreFor) {
    // Right-click menus of the list and the tree.
    const auto has = [](QWidget* widget, const char* name) {
        for (const QAction* action : widget->actions()) {
            if (action->objectName() == QString::fromLatin1(name)) {
                return action->isVisible();
            }
        }
        return false;
    };
    EXPECT_EQ(List()->contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_TRUE(has(List(), "actionDelete"));
    EXPECT_TRUE(has(List(), "actionMoveTo"));
    EXPECT_EQ(Tree()->contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_TRUE(has(Tree(), "actionNewBase"));

    // F1 is the help on the editor and the files of a base.
    QAction* help = nullptr;
    for (QAction* action : window->actions()) {
        if (action->shortcuts().contains(QKeySequence(Qt::Key_F1))) {
            help = action;
        }
    }
    ASSERT_NE(help, nullptr);
    help->trigger();
    ASSERT_EQ(dialogs.told.size(), 1);
    EXPECT_TRUE(dialogs.told.front().contains(QStringLiteral("list.txt")));
    EXPECT_TRUE(dialogs.told.front().contains(QStringLiteral("Ctrl+Z")));

    EXPECT_FALSE(Edit(Field::Extra)->placeholderText().isEmpty());
}

// A base renamed or taken out of the list changes its one line of list.txt, byte for byte
// otherwise, as an edit that is undone; a name outside Windows-1251 makes the list UTF-8.
TEST_F(EditorManyTest, ABaseIsRenamedAndTakenOutOfTheList) {
    const std::string list = Library().List().bytes;
    const auto lines = [](const std::string& bytes) {
        std::vector<std::string> split;
        for (size_t at = 0; at < bytes.size();) {
            const size_t end = bytes.find("\r\n", at);
            split.push_back(bytes.substr(at, end - at));
            at = end == std::string::npos ? bytes.size() : end + 2;
        }
        return split;
    };
    const std::vector<std::string> before = lines(list);
    window->Choose({1, 0, 0});
    dialogs.baseName = QStringLiteral("Наука");
    Trigger("actionRenameBase");
    EXPECT_EQ(Library().Bases()[1].name, "Наука");
    std::vector<std::string> renamed = before;
    renamed[1] = "\xCD\xE0\xF3\xEA\xE0|nauka1.txt:nauka2.txt:nauka3.txt";  // in Windows-1251
    EXPECT_EQ(lines(Library().List().bytes), renamed);
    auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("baseTree"));
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("Наука"));

    dialogs.baseName = QStringLiteral("Naukā");  // outside Windows-1251
    Trigger("actionRenameBase");
    EXPECT_EQ(lines(Library().List().bytes)[1], "Naukā|nauka1.txt:nauka2.txt:nauka3.txt");
    EXPECT_EQ(lines(Library().List().bytes)[0], "Общие знания|obshie1.txt:obshie2.txt:obshie3.txt");
    Trigger("actionUndo");
    Trigger("actionUndo");
    EXPECT_EQ(Library().List().bytes, list);

    window->Choose({2, 0, 0});
    dialogs.saveFirst = true;  // yes, take it out
    Trigger("actionDeleteBase");
    std::vector<std::string> left = before;
    left.erase(left.begin() + 2);
    EXPECT_EQ(lines(Library().List().bytes), left);
    EXPECT_EQ(Library().Bases().size(), 6u);
    Trigger("actionSave");
    EXPECT_EQ(lines(folder.Read("base/list.txt")), left);
    EXPECT_FALSE(folder.Read("base/istoriya1.txt").empty());  // its files stay
    Trigger("actionUndo");
    EXPECT_EQ(Library().List().bytes, list);
    EXPECT_EQ(Library().Bases().size(), 7u);
}

TEST_F(EditorManyTest, RecentBasesAreOfferedNewestFirst) {
    const QString list = QString::fromStdString(folder / "base/list.txt");
    const QString lone = QString::fromStdString(folder / "base/nauka1.txt");
    EXPECT_EQ(dialogs.recent, QStringList{list});
    ASSERT_TRUE(window->OpenPath(lone));
    ASSERT_TRUE(window->OpenPath(QString::fromStdString(folder.path().string())));
    EXPECT_EQ(dialogs.recent, (QStringList{list, lone}));  // each once

    auto* menu = window->findChild<QMenu*>(QStringLiteral("recentMenu"));
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    Trigger("actionRecent2");
    EXPECT_FALSE(Library().HasList());
    EXPECT_EQ(Library().Bases().front().tiers.front(), lone.toStdString());
}

}  // namespace
