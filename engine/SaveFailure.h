// Why a save of a file failed, in words the author can act on: the file or its folder is
// read-only, the disk is full, and so on.
#pragma once

#include <string>

namespace m1 {

// error is errno as the failed save of nativePath left it (ReplaceFileSafely keeps it). The text
// is Russian and starts in lower case, to follow "не удаётся записать файл: ".
std::string SaveFailureText(const std::string& nativePath, int error);

}  // namespace m1
