/*
 * Opens first and checks the type on the descriptor, so the file examined is the one later read;
 * the caller closes it.
 */
#include "engine/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace m1 {

int OpenRegularFile(const std::string& nativePath, OpenError& error) {
    error = OpenError::None;
    const int fd = ::open(nativePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = errno == ENOENT || errno == ENOTDIR ? OpenError::Missing : OpenError::Unreadable;
        return -1;
    }
    struct stat info {};
    // A failed fstat is also reported as NotRegularFile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = OpenError::NotRegularFile;
        return -1;
    }
    // Only O_NONBLOCK is cleared; the other status flags are kept.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1) {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    return fd;
}

}  // namespace m1
