// Writing a base's files so that a write that cannot finish leaves the folder as it was: every
// file is replaced in one step, the list last, and when any of them fails the ones already
// written get their old bytes back and the new ones are removed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Result.h"

namespace bases {

struct FileWrite {
    std::string path;
    std::string bytes;
    std::optional<std::string> before;  // what it held; nothing for a file made by this write
};

// Writes the files, then the list (when given). The list's new contents go to their temporary
// file before any other file is touched, so a list that cannot be written stops everything;
// it takes the place of the old list only once the other files are written. A failure naming
// the file that could not be written; the folder is then as it was, unless putting a file back
// failed too.
m1::Result<> WriteAllOrNothing(const std::vector<FileWrite>& files,
                               const std::optional<FileWrite>& list);

}  // namespace bases
