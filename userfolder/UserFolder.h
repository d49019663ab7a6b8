// The player's own game folder of an installed game. The game reads base\ and writes name.txt in
// its current folder; an install shares one read-only copy of the shipped base, so the launcher
// gives every user a folder of their own and keeps it supplied with the shipped bases.
#pragma once

#include <string>
#include <vector>

#include "engine/Result.h"

namespace launcher {

// $XDG_DATA_HOME/brivlo, else $HOME/.local/share/brivlo. A variable that is unset, empty or not
// an absolute path does not count; when neither gives a folder the result is empty.
std::string UserGameFolder(const char* xdgDataHome, const char* home);

// Bookkeeping beside base\: the shipped bases already given to this user (see GivenBases.h), so
// that a base the user took out of the list is not brought back by the next start.
inline constexpr const char* kGivenBasesFile = ".shipped-bases";

struct FolderUpdate {
    m1::Result<> done;                // or why the game cannot start in the folder
    std::vector<std::string> notes;   // shipped bases left out, and why (Russian)
    std::vector<std::string> copied;  // files brought in, relative to the folder ("base/x.txt")
    int32_t basesAdded = 0;           // lines added to base/list.txt
};

// Makes userFolder and its base\ when missing, then, holding the base folder's lock, brings in
// what the shipped base folder has and the user's folder lacks: the tier files of the bases the
// user's list names, and each shipped base new to the user (a file of it in no base given
// before), with its files and its list.txt line added at the end. Never changes or removes a
// file the user has, except for those lines added to base/list.txt; a new base whose file the
// user has with other contents, or that a read-only list.txt cannot take, is left out with a
// note. A first start that cannot copy every base is an error and leaves none of its copies.
// No exception leaves it: every failure of the file system is an error or a note.
FolderUpdate UpdateUserFolder(const std::string& shippedBaseFolder, const std::string& userFolder);

}  // namespace launcher
