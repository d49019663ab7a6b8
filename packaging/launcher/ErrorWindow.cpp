/*
 * Runs a separate program with the text as its single argument and blocks until it ends. Its exit
 * status is not looked at, so the caller cannot tell a failed start from a closed window.
 */
#include "packaging/launcher/ErrorWindow.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace launcher {

void ShowErrorWindow(const std::string& windowProgram, const std::string& text) {
    if (windowProgram.empty() || ::access(windowProgram.c_str(), X_OK) != 0) {
        return;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (quiet >= 0) {
            ::dup2(quiet, STDOUT_FILENO);
            ::dup2(quiet, STDERR_FILENO);
        }
        ::execl(windowProgram.c_str(), windowProgram.c_str(), text.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (child < 0) {
        return;
    }
    int status = 0;
    // A signal may interrupt the wait; only then is it repeated.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace launcher
