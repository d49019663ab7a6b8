// The launcher's own options, answered before anything else happens: no window, no folder made.
// Every other argument goes on to the game.
#pragma once

#include <optional>
#include <string>

namespace launcher {

// What brivlo prints for --help or --version given as its first argument, or nothing for any
// other command line. userFolder is the player's game folder, shown in the help.
std::optional<std::string> OwnOptionAnswer(int argc, char** argv, const std::string& userFolder);

}  // namespace launcher
