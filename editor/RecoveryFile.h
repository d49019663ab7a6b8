// The recovery of unsaved edits: while a base has edits not saved, the editor keeps what a save
// would write in a file of its own in $XDG_STATE_HOME/brivlo/ (~/.local/state/brivlo/), so that
// an editor killed or crashed loses at most a few seconds of work. The next editor that opens
// the same base offers the edits back. Each running editor holds a lock on its recovery file, so
// that a second editor on the same base neither offers the first one's live edits nor writes
// over them: it takes the next free slot.
#pragma once

#include <QThreadPool>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bases/BaseLibrary.h"
#include "engine/FileLock.h"

namespace editor {

struct RecoveredFile {
    std::string path;
    std::string bytes;      // what the editor held for it
    std::string diskBytes;  // what the disk had then (as the document reads it)
    bool onDisk = false;

    bool operator==(const RecoveredFile&) const = default;
};

struct RecoveredEdits {
    std::string opened;  // what was opened: a list.txt or a tier file
    std::optional<bases::ListState> list;
    std::vector<RecoveredFile> files;

    bool operator==(const RecoveredEdits&) const = default;
};

// What of the library is not saved: the list of bases when it changed, every changed file.
RecoveredEdits UnsavedEdits(const bases::BaseLibrary& library, const std::string& opened);

std::string RecoveryBytes(const RecoveredEdits& edits);
std::optional<RecoveredEdits> ParseRecovery(std::string_view bytes);

// $XDG_STATE_HOME/brivlo, or ~/.local/state/brivlo.
std::string RecoveryFolder();

struct LeftoverRecovery {
    std::string file;
    RecoveredEdits edits;
    std::unique_ptr<m1::FileLock> lock;  // held while it is offered
};

class RecoveryKeeper {
  public:
    RecoveryKeeper();
    ~RecoveryKeeper();
    // Takes a slot for the base at opened (an absolute path) and returns the recoveries other
    // editors of it left behind; the previous base's slot is let go.
    std::vector<LeftoverRecovery> Open(const std::string& opened);
    // Writes the unsaved edits (temporary file and rename) away from the caller's thread, or
    // removes the file when nothing is unsaved. False when it cannot be written: a write that
    // failed meanwhile is told at the next call.
    bool Keep(const bases::BaseLibrary& library);
    // Removes the file once the writes begun are done.
    void Remove();
    const std::string& File() const { return file_; }
    // Whether every write begun is done.
    bool Written() const { return writing_ == 0; }

  private:
    std::string opened_;
    std::string file_;
    std::unique_ptr<m1::FileLock> lock_;
    QThreadPool writer_;  // one thread: the writes land in the order they were made
    std::atomic<int> writing_ = 0;
    std::atomic<bool> failed_ = false;
};

}  // namespace editor
