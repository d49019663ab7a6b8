/*
 * Sifts the events of line edits that lie in the given window and lets the rest pass. Override and
 * press get one answer, whether the window has that key; a context menu is built, altered and run
 * here instead of by the field.
 */
#include "editor/WindowShortcuts.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>

namespace editor {

WindowShortcuts::WindowShortcuts(QMainWindow& window, QAction& undo, QAction& redo)
    : QObject(&window), window_(window), undo_(undo), redo_(redo) {}

// Disabled actions match too, since only their shortcuts are compared. The match is exact: Ctrl+Z
// does not stand for Ctrl+Shift+Z, and a shortcut of several strokes never equals one press.
bool WindowShortcuts::IsWindowKey(const QKeyEvent& key) const {
    const QKeySequence pressed(key.keyCombination());
    for (const QAction* action : window_.actions()) {
        for (const QKeySequence& shortcut : action->shortcuts()) {
            if (shortcut == pressed) {
                return true;
            }
        }
    }
    return false;
}

bool WindowShortcuts::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress &&
        type != QEvent::ContextMenu) {
        return false;
    }
    auto* field = qobject_cast<QLineEdit*>(watched);
    // A field in a dialog has the dialog as its window and keeps its own keys and menu.
    if (!field || field->window() != &window_) {
        return false;
    }
    if (type == QEvent::ContextMenu) {
        std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
        for (QAction* action : menu->actions()) {
            QAction* ours = action->objectName() == QStringLiteral("edit-undo")   ? &undo_
                            : action->objectName() == QStringLiteral("edit-redo") ? &redo_
                                                                                  : nullptr;
            // Inserting before removing gives our action the old one's place. The loop walks a
            // copy of the list, so changing the menu does not disturb it.
            if (ours) {
                menu->insertAction(action, ours);
                menu->removeAction(action);
            }
        }
        menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    // Not taken over, the key goes to the window's shortcuts; a key press that still comes is
    // one whose action is disabled, and the field must not act on it either.
    return IsWindowKey(*static_cast<QKeyEvent*>(event));
}

}  // namespace editor
