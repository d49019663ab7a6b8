// What the system's error numbers mean, in the launcher's Russian sentences.
#pragma once

#include <string>

namespace launcher {

// The launcher's own Russian text for the errors a player meets most (no space, no permission,
// a read-only file system, a name too long, a loop of links, a file-size limit); for any other
// number the C library's message in the user's language (LC_MESSAGES).
std::string SystemErrorText(int error);

}  // namespace launcher
