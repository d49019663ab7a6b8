// The editor's keys mean the same wherever the focus is. A text field takes Ctrl+Z and
// Ctrl+Shift+Z for its own undo before the window sees them; that undo would change the field as
// a new edit and wipe the editor's redo history. Installed on the application, this keeps every
// key that one of the window's actions has away from the fields of that window (the action runs,
// or nothing when it is disabled), and gives their context menus the editor's undo and redo.
#pragma once

#include <QObject>

class QAction;
class QKeyEvent;
class QMainWindow;

namespace editor {

class WindowShortcuts : public QObject {
    Q_OBJECT

  public:
    // undo and redo stand in the fields' context menus for the fields' own.
    WindowShortcuts(QMainWindow& window, QAction& undo, QAction& redo);

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool IsWindowKey(const QKeyEvent& key) const;

    QMainWindow& window_;
    QAction& undo_;
    QAction& redo_;
};

}  // namespace editor
