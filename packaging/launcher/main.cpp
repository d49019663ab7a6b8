// brivlo: starts the installed game in the player's own game folder. It finds the install from
// its own place (so any prefix, or an unpacked package, works), prepares the folder (see
// UserFolder.h) and then becomes the game.
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "engine/SystemErrorText.h"
#include "packaging/launcher/Display.h"
#include "packaging/launcher/ErrorWindow.h"
#include "packaging/launcher/OwnOptions.h"
#include "userfolder/UserFolder.h"

namespace fs = std::filesystem;

namespace {

// The error on standard error, and in a window too when no terminal shows standard error (a
// start from the menu) and there is a screen to show it on; the window also holds what was
// said before it (said).
// The program that shows the error window, beside the game.
std::string errorWindowProgram;

int Fail(const std::string& message, const std::string& said = {}) {
    std::cerr << "brivlo: " << message << std::endl;
    if (::isatty(STDERR_FILENO) == 0 &&
        launcher::SomeoneSeesWindows(launcher::DisplayEnvironment::OfThisProcess())) {
        launcher::ShowErrorWindow(errorWindowProgram, said + message);
    }
    return 1;
}

// The folder this program lies in, links followed.
fs::path OwnFolder(const char* argv0) {
    std::error_code failure;
    fs::path self = fs::read_symlink("/proc/self/exe", failure);
    if (failure) {
        self = fs::weakly_canonical(fs::path(argv0), failure);
    }
    return self.parent_path();
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");  // the system's error texts in the player's language
    const std::string folder =
        launcher::UserGameFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (const std::optional<std::string> answer = launcher::OwnOptionAnswer(argc, argv, folder)) {
        std::cout << *answer;
        return std::cout.flush() ? 0 : 1;
    }
    const fs::path bin = OwnFolder(argv[0]);
    const fs::path game = (bin / BRIVLO_BIN_TO_GAME / "Brivlo").lexically_normal();
    errorWindowProgram = (bin / BRIVLO_BIN_TO_GAME / "brivlo-error-window").lexically_normal();
    if (!launcher::GameHasDisplay(launcher::DisplayEnvironment::OfThisProcess())) {
        return Fail("нет графического экрана: игра запускается на рабочем столе");
    }

    const fs::path shipped = (bin / BRIVLO_BIN_TO_BASE).lexically_normal();
    if (::access(game.c_str(), X_OK) != 0) {
        return Fail("игра не найдена: «" + game.string() + "» — переустановите игру");
    }
    if (folder.empty()) {
        return Fail("не задана домашняя папка: переменная HOME пуста или не путь от корня");
    }
    const launcher::FolderUpdate update = launcher::UpdateUserFolder(shipped.string(), folder);
    std::string said;
    for (const std::string& note : update.notes) {
        std::cerr << "brivlo: " << note << '\n';
        said += note + '\n';
    }
    if (!update.done) {
        return Fail(update.done.ProblemText(), said);
    }
    if (::chdir(folder.c_str()) != 0) {
        return Fail("не удаётся перейти в папку «" + folder + "»: " + m1::SystemErrorText(errno));
    }
    argv[0] = const_cast<char*>(game.c_str());
    ::execv(game.c_str(), argv);
    return Fail("не удаётся запустить «" + game.string() + "»: " + m1::SystemErrorText(errno));
}
