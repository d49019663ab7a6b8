// One copy of the game at a time saving a file: an exclusive flock on a lock file beside it (its
// name and ".lock"). The lock file is made when missing and never removed: removing it while
// another game waits for it would let the next one lock a new file of the same name.
#pragma once

#include <chrono>
#include <string>

namespace m1 {

class FileLock {
  public:
    // Locks the file at nativePath (the path itself, links not followed), waiting at most wait
    // while another process holds it. Held() says whether it was taken.
    FileLock(const std::string& nativePath, std::chrono::milliseconds wait);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    // Not held because another process held it for the whole wait (not because the lock file
    // could not be opened or made).
    bool Busy() const { return busy_; }

    static std::string LockFileOf(const std::string& nativePath) { return nativePath + ".lock"; }

  private:
    int fd_ = -1;
    bool busy_ = false;
};

}  // namespace m1
