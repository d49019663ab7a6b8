#include "engine/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace m1 {
namespace {

// The lock file is opened, never followed through a link planted under its name, and never
// waited on (a FIFO there would block an open for reading).
int OpenLockFile(const std::string& path) {
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        const int cannotMake = errno;
        fd = ::open(path.c_str(), O_RDONLY | kFlags);  // a lock needs no write access
        if (fd < 0) {
            errno = cannotMake;  // why it could not be made tells more than that it is missing
        }
    }
    struct stat info {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

FileLock::FileLock(const std::string& nativePath, std::chrono::milliseconds wait) {
    const int fd = OpenLockFile(LockFileOf(nativePath));
    if (fd < 0) {
        return;
    }
    // A bounded wait: a game stopped while it saves must not hold this one forever.
    const auto giveUp = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            return;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) ||
            std::chrono::steady_clock::now() >= giveUp) {
            busy_ = errno == EWOULDBLOCK || errno == EINTR;
            ::close(fd);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

FileLock::~FileLock() {
    if (fd_ >= 0) {
        ::close(fd_);  // lets the lock go
    }
}

}  // namespace m1
