// The editor's keys, wherever the focus is, and the way Tab goes through the fields.
#include <QRadioButton>

#include "tests/editor/EditorFixture.h"

namespace {

using editor::Field;
using editortest::TypeInto;

class EditorKeysTest : public editortest::EditorFixture {};

// Ctrl+Z and Ctrl+Shift+Z (or Ctrl+Y) in a field are the editor's undo and redo: the field's own
// undo would change the field as a new edit and wipe the redo history.
TEST_F(EditorKeysTest, UndoAndRedoKeysWorkTheEditorsHistoryFromAField) {
    ShowActive();
    const QString answer3 = Edit(Field::Answer3)->text();
    const QString answer1 = Edit(Field::Answer1)->text();
    TypeInto(Edit(Field::Answer3), QStringLiteral(" три"));
    TypeInto(Edit(Field::Answer1), QStringLiteral(" один"));
    ASSERT_EQ(window->UndoStack().count(), 2);

    QLineEdit* focused = Edit(Field::Answer1);
    focused->setFocus();
    QTest::keyClick(focused, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->UndoStack().index(), 1);
    EXPECT_EQ(Edit(Field::Answer1)->text(), answer1);
    QTest::keyClick(focused, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->UndoStack().index(), 0);
    EXPECT_EQ(Edit(Field::Answer3)->text(), answer3);
    EXPECT_EQ(Tier(0, 0).At(0).answers[2].text, answer3.toStdString());

    // Nothing left to undo: the field keeps its text and the history its redo steps.
    QTest::keyClick(focused, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->UndoStack().count(), 2);
    EXPECT_EQ(Edit(Field::Answer1)->text(), answer1);

    QTest::keyClick(focused, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->UndoStack().index(), 1);
    EXPECT_EQ(Edit(Field::Answer3)->text(), answer3 + QStringLiteral(" три"));
    QTest::keyClick(focused, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(window->UndoStack().index(), 2);
    EXPECT_EQ(Edit(Field::Answer1)->text(), answer1 + QStringLiteral(" один"));

    // The same from the find field.
    auto* find = window->findChild<QLineEdit*>(QStringLiteral("findText"));
    find->setFocus();
    TypeInto(find, QStringLiteral("кот"));
    QTest::keyClick(find, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->UndoStack().index(), 1);
    EXPECT_EQ(find->text(), QStringLiteral("кот"));
    // And the editor's other keys: Ctrl+E asks for an export from any field.
    QTest::keyClick(Edit(Field::Extra), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(dialogs.exportAsked, 1);
}

// Tab goes question, answers 1 to 4, the extra line; the right answer's buttons are not in the
// way, so a text typed after a Tab is never lost on one of them.
TEST_F(EditorKeysTest, TabGoesThroughTheTextFieldsOnly) {
    ShowActive();
    Edit(Field::Question)->setFocus();
    const std::vector<Field> order = {Field::Answer1, Field::Answer2, Field::Answer3,
                                      Field::Answer4, Field::Extra};
    for (const Field next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Edit(next)) << static_cast<int>(next);
    }
    for (int place = 0; place < 4; ++place) {
        EXPECT_EQ(window->Pane()->RightButton(place)->focusPolicy() & Qt::TabFocus, 0);
    }
    // A click still chooses.
    window->Pane()->RightButton(3)->click();
    EXPECT_EQ(Tier(0, 0).At(0).Right(), 3);
}

}  // namespace
