// brivlo: starts the installed game in the player's own game folder. It finds the install from
// its own place (so any prefix, or an unpacked package, works), prepares the folder (see
// UserFolder.h) and then becomes the game.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "packaging/launcher/UserFolder.h"

namespace fs = std::filesystem;

namespace {

int Fail(const std::string& message) {
    std::cerr << "brivlo: " << message << '\n';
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

int main(int, char** argv) {
    const fs::path bin = OwnFolder(argv[0]);
    const fs::path game = (bin / BRIVLO_BIN_TO_GAME / "Brivlo").lexically_normal();
    const fs::path shipped = (bin / BRIVLO_BIN_TO_BASE).lexically_normal();
    if (::access(game.c_str(), X_OK) != 0) {
        return Fail("игра не найдена: «" + game.string() + "» — переустановите игру");
    }

    const std::string folder =
        launcher::UserGameFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (folder.empty()) {
        return Fail("не задана домашняя папка: переменная HOME пуста или не путь от корня");
    }
    const launcher::FolderUpdate update = launcher::UpdateUserFolder(shipped.string(), folder);
    for (const std::string& note : update.notes) {
        std::cerr << "brivlo: " << note << '\n';
    }
    if (!update.ok) {
        return Fail(update.error);
    }
    if (::chdir(folder.c_str()) != 0) {
        return Fail("не удаётся перейти в папку «" + folder + "»: " + std::strerror(errno));
    }
    argv[0] = const_cast<char*>(game.c_str());
    ::execv(game.c_str(), argv);
    return Fail("не удаётся запустить «" + game.string() + "»: " + std::strerror(errno));
}
