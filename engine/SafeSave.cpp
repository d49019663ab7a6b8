#include "engine/SafeSave.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <mutex>
#include <random>

namespace m1 {
namespace {

// Going past the file-size limit would otherwise end the program; ignored, the write fails.
void IgnoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

// The file a save must replace: the end of a chain of symbolic links, or path itself.
std::string FollowLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return path;
        }
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
        if (length <= 0) {
            return path;
        }
        const std::string link(target, static_cast<size_t>(length));
        path = link.front() == '/' ? link : FolderOf(path) + "/" + link;
    }
    return path;
}

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr size_t kMostTemporaryDigits = 20;

// A fresh file that did not exist before: O_EXCL with O_NOFOLLOW never opens a planted file or
// link, and the random part keeps two saves from meeting. It is locked at once, so that a
// clean-up of leftovers can tell it from the temporary file of a save that was killed.
int CreateTemporary(const std::string& target, std::string& temporary) {
    std::random_device entropy;
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = target + std::string(kTemporaryMark) + std::to_string(entropy()) +
                    std::to_string(::getpid());
        const int fd =
            ::open(temporary.c_str(),
                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX | LOCK_NB);  // nobody else can hold a file just made
            return fd;
        }
        if (errno != EEXIST) {
            return -1;
        }
    }
    return -1;
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::string FolderPrefixOf(const std::string& nativePath) {
    const size_t slash = nativePath.rfind('/');
    return slash == std::string::npos ? std::string() : nativePath.substr(0, slash + 1);
}

std::string FolderOf(const std::string& nativePath) {
    std::string folder = FolderPrefixOf(nativePath);
    if (folder.empty()) {
        return ".";
    }
    if (folder.size() > 1) {
        folder.pop_back();  // the "/" that ends it, but the root's
    }
    return folder;
}

bool IsRegularFileOrMissing(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? S_ISREG(info.st_mode) : errno == ENOENT;
}

std::string FileReplacedBySave(const std::string& nativePath) {
    return FollowLinks(nativePath);
}

bool IsTemporaryFileName(std::string_view fileName, std::string_view targetName) {
    if (targetName.empty() || !fileName.starts_with(targetName)) {
        return false;
    }
    fileName.remove_prefix(targetName.size());
    if (!fileName.starts_with(kTemporaryMark)) {
        return false;
    }
    fileName.remove_prefix(kTemporaryMark.size());
    if (fileName.empty() || fileName.size() > kMostTemporaryDigits) {
        return false;
    }
    for (const char c : fileName) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool ReplaceFileSafely(const std::string& nativePath, std::string_view bytes) {
    return ReplaceFileSafely(nativePath, [bytes](int fd) { return WriteAll(fd, bytes); });
}

bool ReplaceFileSafely(const std::string& nativePath, const WriteContents& write) {
    IgnoreFileSizeSignal();
    const std::string target = FollowLinks(nativePath);

    // Only a regular file is replaced: a rename over /dev/null or a FIFO would put a plain file
    // in its place (run as root, for the whole system). A chain of links that never ends is no
    // file either.
    if (!IsRegularFileOrMissing(target)) {
        return false;
    }
    struct stat old {};
    const bool exists = ::lstat(target.c_str(), &old) == 0;
    // A file the player has made read-only stays as it is, although the folder would let a
    // rename replace it; a file kept by its owner keeps its permissions.
    if (exists && ::access(target.c_str(), W_OK) != 0) {
        return false;
    }

    std::string temporary;
    const int fd = CreateTemporary(target, temporary);
    if (fd < 0) {
        return false;
    }
    bool saved = write(fd);
    if (saved && exists) {
        saved = ::fchmod(fd, old.st_mode & 07777) == 0;
    }
    saved = saved && ::fsync(fd) == 0;
    // Renamed before it is closed, so that its lock lasts as long as its temporary name.
    saved = saved && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!saved) {
        ::unlink(temporary.c_str());
    }
    ::close(fd);  // the bytes are on the disk already; closing cannot lose them now
    if (!saved) {
        return false;
    }
    SyncFolder(FolderOf(target));
    return true;
}

bool RemoveUnheldTemporaryFile(int folderFd, const std::string& name) {
    const int fd =
        ::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return false;
    }
    struct stat opened {};
    struct stat named {};
    const bool removed = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
                         opened.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                         ::fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                         named.st_dev == opened.st_dev && named.st_ino == opened.st_ino &&
                         ::unlinkat(folderFd, name.c_str(), 0) == 0;
    ::close(fd);
    return removed;
}

}  // namespace m1
