// The tree of bases on screen: a tier's count is never cut off with its name.
#include <QStyle>
#include <QTreeWidget>

#include "tests/editor/EditorFixture.h"

namespace {

// A question after its number.
const std::string kGood =
    ".Какой ответ верный?\r\n>Первый\r\nВторой\r\nТретий\r\nЧетвёртый\r\n\r\n";

// The one row type measured here is a tier's, whose name and count share the width of the tree, so
// a long name is what could push the count out.
class EditorTreeTest : public editortest::EditorFixture {
  protected:
    // Whether the text of the item's column shows whole, within the tree's visible width.
    static bool ShowsWhole(QTreeWidget& tree, QTreeWidgetItem& item, int column) {
        // visualRect is in the viewport's coordinates, so its right edge can be set against the
        // viewport's width below.
        const QRect rect = tree.visualRect(tree.indexFromItem(&item, column));
        // The focus frame margin plus one pixel, on the left and the right of the text.
        const int margins = 2 * (tree.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
        const int icon = item.icon(column).isNull() ? 0 : tree.iconSize().width() + margins;
        // Both halves are needed: a wide enough cell may run past the viewport, and a cell inside
        // it may be too narrow for its text.
        return rect.right() <= tree.viewport()->width() &&
               tree.fontMetrics().horizontalAdvance(item.text(column)) + icon + margins <=
                   rect.width();
    }
};

TEST_F(EditorTreeTest, TheCountOfEachTierShowsBesideALongName) {
    std::filesystem::create_directories(folder.path() / "long");
    folder.Write("long/list.txt",
                 "Литература и искусство|literatura_i_iskusstvo_uroven_1.txt:"
                 "literatura_i_iskusstvo_uroven_2.txt:literatura_i_iskusstvo_uroven_3.txt\r\n");
    for (int tier = 1; tier <= 3; ++tier) {
        // The count comes first, then five numbered questions; kGood starts with the dot, so "1"
        // and kGood make "1.Какой ответ верный?".
        std::string bytes = "5\r\n";
        for (const char* n : {"1", "2", "3", "4", "5"}) {
            bytes += n + kGood;
        }
        folder.Write("long/literatura_i_iskusstvo_uroven_" + std::to_string(tier) + ".txt", bytes);
    }
    ASSERT_TRUE(window->OpenPath(QString::fromStdString(folder / "long")));
    window->show();
    // Cells are measured only after the window is on screen and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("baseTree"));
    QTreeWidgetItem* base = tree->topLevelItem(0);
    ASSERT_EQ(base->childCount(), 3);
    for (int tier = 0; tier < 3; ++tier) {
        QTreeWidgetItem* item = base->child(tier);
        int column = -1;
        // The count's column is found by its text; the names written above hold no 5.
        for (int c = 0; c < tree->columnCount(); ++c) {
            if (item->text(c).contains(QStringLiteral("5"))) {
                column = c;
            }
        }
        ASSERT_GE(column, 0) << "no count on tier " << tier;
        EXPECT_TRUE(ShowsWhole(*tree, *item, column))
            << item->text(column).toStdString() << " in " << tree->viewport()->width();
    }
}

}  // namespace
