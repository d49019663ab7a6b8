// Replacing a file so that no failure, crash or power loss leaves it half written, and no link
// planted beside it can redirect the write.
#pragma once

#include <string>
#include <string_view>

namespace m1 {

// Writes bytes to a new, exclusively created temporary file in the target's folder, flushes it
// to the disk, renames it over the target and syncs the folder. When the target is a symbolic
// link, the file it points to is replaced and the link stays. Any failure removes the
// temporary file, leaves the target as it was and returns false; exceeding the file-size limit
// is such a failure, not the end of the program.
bool ReplaceFileSafely(const std::string& nativePath, std::string_view bytes);

}  // namespace m1
