// Replacing a file so that no failure, crash or power loss leaves it half written, and no link
// planted beside it can redirect the write.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace m1 {

// Writes bytes to a new, exclusively created temporary file in the target's folder, flushes it
// to the disk, renames it over the target and syncs the folder. When the target is a symbolic
// link, the file it points to is replaced and the link stays. Only a regular file is replaced
// (or a missing one created): a device, a FIFO, a folder or a link to one is left alone and the
// save fails. Any failure removes the temporary file, leaves the target as it was and returns
// false; exceeding the file-size limit is such a failure, not the end of the program.
bool ReplaceFileSafely(const std::string& nativePath, std::string_view bytes);

// The same, with the contents written by write into the descriptor of the temporary file (it
// returns false when it could not write them all), for contents too large to hold in memory.
using WriteContents = std::function<bool(int fd)>;
bool ReplaceFileSafely(const std::string& nativePath, const WriteContents& write);

// Whether a save may replace the file at path (no links followed): a regular file, or none yet.
// A device, a FIFO, a folder, or a path that cannot be examined is not.
bool IsRegularFileOrMissing(const std::string& path);

// The file a save of nativePath replaces: the end of its chain of symbolic links, or itself.
std::string FileReplacedBySave(const std::string& nativePath);

// The folder of a path ("." for a bare file name, "/" for a file in the root).
std::string FolderOf(const std::string& nativePath);
// The part of a path before its file name, with the "/" that ends it ("" for a bare file name):
// with another file's name after it, the path of that file in the same folder.
std::string FolderPrefixOf(const std::string& nativePath);

// Whether fileName (without a folder) is a temporary file that a save of a file named
// targetName makes: the target's name, ".tmp-" and digits. A save holds an exclusive flock on
// its temporary file until it is renamed or removed, so one nobody holds is a leftover.
bool IsTemporaryFileName(std::string_view fileName, std::string_view targetName);

// Removes the file named name in the open folder folderFd when it is a leftover of a save: a
// regular file of this user that no save holds locked (and still the one opened when it goes).
bool RemoveUnheldTemporaryFile(int folderFd, const std::string& name);

// Writes all of bytes to fd; false on an error of the system.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace m1
