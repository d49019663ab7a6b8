// Making the player's game folder with every folder above it, and saying in Russian which part
// of the path is in the way when that cannot be done: a link to nowhere, a loop of links, a
// file where a folder should be, a folder this user may not enter or write, a name too long.
#pragma once

#include <string>

#include "engine/Result.h"

namespace launcher {

// Makes folder and the folders above it that are missing (links to folders followed). Done
// when folder is a folder now, else why not, naming the part of the path at fault.
m1::Result<> MakeFolder(const std::string& folder);

}  // namespace launcher
