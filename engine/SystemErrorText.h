// What the system's error numbers mean, in Russian, for the sentences of the launcher and of
// every save that fails.
#pragma once

#include <string>

namespace m1 {

// The project's own Russian text for the errors a player meets most (no space, no permission,
// a read-only file system, a name too long, a loop of links, a file-size limit); for any other
// number the C library's message in the user's language (LC_MESSAGES).
std::string SystemErrorText(int error);

}  // namespace m1
