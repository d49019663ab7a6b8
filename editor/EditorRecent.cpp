// «Недавние базы»: the last places opened, newest first, kept where the dialogs keep them.
#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include "editor/EditorWindow.h"

namespace editor {
namespace {

constexpr qsizetype kMostRecent = 8;

}  // namespace

// A path already listed moves to the front instead of appearing twice; with eight kept, a new
// ninth pushes out the oldest.
void EditorWindow::RememberRecent(const QString& path) {
    QStringList recent = dialogs_.RecentPlaces();
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > kMostRecent) {
        recent.removeLast();
    }
    dialogs_.SetRecentPlaces(recent);
}

// Clearing the menu deletes the actions of the last opening, which it owned.
void EditorWindow::FillRecentMenu(QMenu& menu) {
    menu.clear();
    const QStringList recent = dialogs_.RecentPlaces();
    for (qsizetype i = 0; i < recent.size(); ++i) {
        const QString path = recent[i];
        // The path is filled in last, so a %1 within it stays as it is.
        QAction* open = menu.addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path));
        open->setObjectName(QStringLiteral("actionRecent%1").arg(i + 1));
        open->setEnabled(QFileInfo::exists(path));
        // The path is captured by value, since the list it came from is gone by then.
        connect(open, &QAction::triggered, this, [this, path] {
            if (MayDropChanges()) {
                OpenPath(path);
            }
        });
    }
    if (recent.isEmpty()) {
        menu.addAction(QStringLiteral("(пусто)"))->setEnabled(false);
    }
}

}  // namespace editor
