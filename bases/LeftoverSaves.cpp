#include "bases/LeftoverSaves.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <optional>
#include <set>

#include "engine/FileLock.h"
#include "engine/SafeSave.h"

namespace bases {
namespace {

// Removes the named file of folderFd when it is a regular file of the user that no save holds.
bool RemoveUnheld(int folderFd, const std::string& name) {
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

}  // namespace

size_t RemoveLeftoverSaves(const BaseLibrary& library) {
    // The files a save replaces, by folder (a link's target may lie elsewhere).
    std::map<std::string, std::set<std::string>> targets;
    const auto add = [&targets](const std::string& path) {
        const std::string target = m1::FileReplacedBySave(path);
        const size_t slash = target.rfind('/');
        targets[m1::FolderOf(target)].insert(slash == std::string::npos ? target
                                                                        : target.substr(slash + 1));
    };
    if (library.HasList()) {
        add(library.ListPath());
    }
    for (const LibraryBase& base : library.Bases()) {
        for (const std::string& path : base.tiers) {
            add(path);
        }
    }
    // Under the folder's lock no writer of the base is between making its temporary file and
    // locking it.
    std::optional<m1::FileLock> folderLock;
    if (library.HasList()) {
        folderLock.emplace(library.ListPath(), std::chrono::milliseconds(0));
        if (!folderLock->Held()) {
            return 0;
        }
    }
    size_t removed = 0;
    for (const auto& [folderPath, names] : targets) {
        DIR* folder = ::opendir(folderPath.c_str());
        if (!folder) {
            continue;
        }
        std::vector<std::string> leftovers;
        while (const dirent* entry = ::readdir(folder)) {
            for (const std::string& name : names) {
                if (m1::IsTemporaryFileName(entry->d_name, name)) {
                    leftovers.emplace_back(entry->d_name);
                    break;
                }
            }
        }
        for (const std::string& name : leftovers) {
            removed += RemoveUnheld(::dirfd(folder), name) ? 1 : 0;
        }
        ::closedir(folder);
    }
    return removed;
}

}  // namespace bases
