// The help of brivlo-base, in Russian, for the program and for each command.
#pragma once

#include <string>

namespace basetool {

// command "" gives the help of the program as a whole.
std::string HelpText(const std::string& command);

// What --version prints: the program's name and version.
std::string VersionText();

}  // namespace basetool
