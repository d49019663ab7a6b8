// One writer of a base folder at a time. Every program that changes a base folder (an import,
// the editor's save, the launcher bringing in new shipped bases) holds this lock for its whole
// read-modify-write of list.txt and the tier files, so that two writers never interleave and
// neither loses the other's lines. The lock is an flock on list.txt.lock in the folder.
#pragma once

#include <chrono>
#include <string>

#include "engine/FileLock.h"

namespace m1 {

// How long a writer waits for another one to finish before it gives up with BaseBusyText.
inline constexpr std::chrono::milliseconds kBaseFolderWait{5000};

inline std::string BaseFolderLockTarget(const std::string& baseFolder) {
    return baseFolder + "/list.txt";
}

// Takes the lock of baseFolder (the folder holding list.txt), waiting at most wait.
inline FileLock LockBaseFolder(const std::string& baseFolder,
                               std::chrono::milliseconds wait = kBaseFolderWait) {
    return FileLock(BaseFolderLockTarget(baseFolder), wait);
}

// What a writer says when another one held the folder for the whole wait.
inline std::string BaseBusyText(const std::string& baseFolder) {
    return "база занята: в папку «" + baseFolder +
           "» сейчас пишет другая программа; повторите, когда она закончит";
}

}  // namespace m1
