// name.txt, the player names the selection remembers: read name by name (so a window can show
// them while a huge file is still being read), and saved so that nothing in it is lost that the
// player did not remove. A save keeps every name nobody changed byte for byte (a line longer
// than the reader keeps, too), and merges what another copy of the game or an editor wrote
// there since the selection read it.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/LineReader.h"

namespace m1 {

// What tells two lines of the file apart: the bytes the reader kept (all of them, unless the
// line was longer than LineReader::kMaxLineBytes) and the whole length of the line.
struct NameLineKey {
    std::string bytes;
    uint64_t length = 0;
    bool operator==(const NameLineKey&) const = default;
};

struct NameLine {
    std::string text;  // UTF-8, as the list shows it
    NameLineKey key;
};

// The lines of the names file that are names, in order; blank ones (LineLooksBlank) are left
// out. Only a regular file is read.
class NameFileReader {
  public:
    explicit NameFileReader(const std::string& nativePath);

    bool IsOpen() const { return reader_.IsOpen(); }
    // The size of the file when it was opened, to tell how far the reading has come.
    uint64_t FileSize() const { return size_; }
    // The next name; false at the end of the file or once KeepReading said no.
    bool Next(NameLine& line);
    void SetKeepReading(LineReader::KeepReading keepReading) {
        reader_.SetKeepReading(std::move(keepReading));
    }

  private:
    LineReader reader_;
    uint64_t size_ = 0;
};

// An entry of the selection's list, in list order: a line it read (its number among the lines
// NameFileReader gave), or a name added in the selection.
struct ListedName {
    static constexpr uint64_t kAdded = UINT64_MAX;
    uint64_t readLine = kAdded;
    std::string text;  // an added name, UTF-8
};

enum class NameSave {
    Saved,
    Unchanged,  // nothing to write: no name added or removed
    NotSaved,   // the file was left as it was
};

inline constexpr std::chrono::milliseconds kNameSaveLockWait{10000};

// Saves the selection's list. The file is read again and replaced under its lock (FileLock), so
// two games in one folder take turns. Of the lines now in the file, the ones the selection read
// are matched to them (the first ones of equal key, as a multiset); then the file gets:
//  - the entries of the list in its order, a line read written as it is in the file now, an
//    added name in Windows-1251, or in UTF-8 when it has a letter outside that code page or the
//    file is UTF-8 (a byte order mark, or every line with a letter outside ASCII in UTF-8);
//    a line read that is no longer in the file (someone removed it) stays out;
//  - every line now in the file that matches nothing read (someone added it), byte for byte,
//    right after the nearest line before it that the list kept (at the start when there is none),
//    and so before the names added behind that line in the list.
// Blank added names are no entries; lines removed from the list stay out. The file ends with
// an empty line, as it always has. Nothing is written when the list has no change (Unchanged),
// nor when the file is no regular file, cannot be read, or the lock is not had within lockWait.
NameSave SaveNameList(const std::string& nativePath, const std::vector<NameLineKey>& read,
                      const std::vector<ListedName>& listed,
                      std::chrono::milliseconds lockWait = kNameSaveLockWait);

// Removes what saves of the names file left when they were killed half way: the temporary
// files in its folder named as a save names them, regular files of this user that no running
// save holds. Does nothing while another game saves. Returns how many went.
size_t RemoveLeftoverSaves(const std::string& nativePath);

}  // namespace m1
