// brivlo-editor: writes, checks and previews the game's question bases.
//   brivlo-editor [FOLDER|FILE]
// FOLDER a game folder (with base/list.txt) or a folder with list.txt; FILE a list.txt or a tier
// file. Without one it opens the game folder it belongs to (see StartFolder.h).
#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include "editor/EditorWindow.h"
#include "editor/ScreenDialogs.h"
#include "editor/StartFolder.h"
#include "platform/QtTranslations.h"

namespace {

// The editor's own icon, drawn at each size the desktop shows.
QIcon EditorIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/editor/brivlo-editor-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Also the window's class on X, which the menu entry's StartupWMClass names.
    QApplication::setApplicationName(QStringLiteral("brivlo-editor"));
    QGuiApplication::setDesktopFileName(QStringLiteral(BRIVLO_EDITOR_ID));
    QApplication::setWindowIcon(EditorIcon());
    const auto qtWords = platform::InstallQtTranslations(QLocale::system());

    editor::ScreenDialogs dialogs;
    editor::EditorWindow window(dialogs);
    window.show();
    const QStringList args = QApplication::arguments().mid(1);
    if (!args.isEmpty()) {
        window.OpenPath(args.front());
    } else {
        const editor::StartFolder start = editor::FindStartFolder();
        if (!start.notes.isEmpty()) {
            QMessageBox::warning(&window, window.windowTitle(), start.notes);
        }
        if (!start.path.isEmpty()) {
            window.OpenPath(start.path);
        }
    }
    return QApplication::exec();
}
