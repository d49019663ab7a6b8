/*
 * Finds and deletes abandoned temporary files beside the files that a save of the library would
 * replace. It groups those files by folder, so a folder shared by several tiers is read once, then
 * matches the folder's entries against the names wanted there and counts the removals that
 * succeed. With a list, the folder lock is taken before any folder is read.
 */
#include "bases/LeftoverSaves.h"

#include <dirent.h>

#include <chrono>
#include <map>
#include <optional>
#include <set>

#include "engine/FileLock.h"
#include "engine/SafeSave.h"

namespace bases {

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
        // A wait of zero makes a busy folder end the call with 0 instead of blocking. The optional
        // outlives the loop below, so the lock covers the whole sweep.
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
        // Names are gathered first and removed after the walk, because deleting entries while
        // readdir runs can disturb what it returns.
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
            removed += m1::RemoveUnheldTemporaryFile(::dirfd(folder), name) ? 1 : 0;
        }
        ::closedir(folder);
    }
    return removed;
}

}  // namespace bases
