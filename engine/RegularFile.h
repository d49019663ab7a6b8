// The one way files are opened for reading whole or line by line: without blocking on the open
// (a FIFO with no writer would hold the program forever), and only a regular file is kept open
// (a FIFO or a device would block or never end).
#pragma once

#include <string>

namespace m1 {

enum class OpenError { None, Missing, NotRegularFile, Unreadable };

// A descriptor of the regular file at nativePath, open for reading with blocking reads, or -1
// with the reason in error.
int OpenRegularFile(const std::string& nativePath, OpenError& error);

}  // namespace m1
