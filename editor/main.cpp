// brivlo-editor: writes, checks and previews the game's question bases.
//   brivlo-editor [FOLDER|FILE]
//   brivlo-editor --help | --version
// FOLDER a game folder (with base/list.txt) or a folder with list.txt; FILE a list.txt or a tier
// file. Without one it opens the game folder it belongs to (see StartFolder.h).
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <iostream>
#include <string_view>

#include "editor/EditorWindow.h"
#include "editor/ScreenDialogs.h"
#include "editor/StartFolder.h"
#include "platform/QtTranslations.h"

namespace {

const char* const kHelp = R"(Использование: brivlo-editor [ПАПКА | ФАЙЛ]
Редактор баз вопросов игры-викторины «Знатокус .ЗЕТ»: вопросы пишутся, проверяются
по мере набора и видны такими, какими их покажет игра.

  ПАПКА  папка игры (с base/list.txt) или папка баз (с list.txt)
  ФАЙЛ   список баз list.txt или файл уровня

Без аргумента открывается ваша папка игры — $XDG_DATA_HOME/brivlo, обычно
~/.local/share/brivlo; если её ещё нет, она создаётся с базами игры, как при
первом запуске brivlo. Проверка из командной строки: brivlo-base check.

  --help     показать эту справку и выйти
  --version  показать версию и выйти
)";

// The answer to --help or --version, wherever it stands before a "--"; read before the window
// system is touched, so that both work without a display (over ssh, in a package build).
const char* OwnOptionAnswer(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") {
            break;
        }
        if (arg == "--help" || arg == "-h") {
            return kHelp;
        }
        if (arg == "--version") {
            return "brivlo-editor " BRIVLO_VERSION "\n";
        }
    }
    return nullptr;
}

// The one path to open from what Qt left of the command line, or why the line is wrong. A "--"
// lets a path start with "-".
struct PathArgument {
    QString path;
    QString error;
};

PathArgument ReadPathArgument(const QStringList& args) {
    PathArgument read;
    QStringList paths;
    bool options = true;
    for (const QString& arg : args) {
        if (options && arg == QLatin1String("--")) {
            options = false;
        } else if (options && arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            read.error = QStringLiteral("неизвестный параметр «%1»").arg(arg);
            return read;
        } else {
            paths << arg;
        }
    }
    if (paths.size() > 1) {
        read.error = QStringLiteral("можно открыть только одну папку или один файл");
    } else if (!paths.isEmpty()) {
        read.path = paths.front();
    }
    return read;
}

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
    if (const char* answer = OwnOptionAnswer(argc, argv)) {
        std::cout << answer;
        return std::cout.flush() ? 0 : 1;
    }
    QApplication app(argc, argv);
    // Also the window's class on X, which the menu entry's StartupWMClass names.
    QApplication::setApplicationName(QStringLiteral("brivlo-editor"));
    QGuiApplication::setDesktopFileName(QStringLiteral(BRIVLO_EDITOR_ID));
    QApplication::setWindowIcon(EditorIcon());
    const auto qtWords = platform::InstallQtTranslations(QLocale::system());

    // Qt has taken its own options (-platform, -style…) out of the arguments by now.
    const PathArgument given = ReadPathArgument(QApplication::arguments().mid(1));
    if (!given.error.isEmpty()) {
        std::cerr << "brivlo-editor: " << given.error.toStdString() << '\n'
                  << "Подробнее: brivlo-editor --help\n";
        return 2;
    }
    editor::ScreenDialogs dialogs;
    editor::EditorWindow window(dialogs);
    window.show();
    if (!given.path.isEmpty()) {
        window.OpenPath(given.path);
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
