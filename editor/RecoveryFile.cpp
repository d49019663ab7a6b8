/*
 * Turns unsaved edits into a text of length-prefixed records, reads them back, and manages the
 * slot files they are kept in. Open must come first: it locks a slot and collects what earlier
 * editors left. Each Keep then takes a snapshot on the caller's thread and queues its writing on a
 * single worker thread, or removes the file when nothing is changed. The worker shares just two
 * atomics with the caller, the count of writes under way and the failure flag.
 */
#include "editor/RecoveryFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "authoring/FileBytes.h"
#include "engine/SafeSave.h"

namespace editor {
namespace {

constexpr std::string_view kHeader = "brivlo-editor recovery 1\n";
// When all slots of a base are held by others, Open leaves file_ empty and Keep returns false.
constexpr int kSlots = 8;

// A record: its key, the length of its value, a line end, the value and a line end.
void Put(std::string& out, std::string_view key, std::string_view value) {
    // Put(out, "base", "ab") appends "base 2", a line end, "ab" and a line end. The length counts
    // bytes, so a value may hold line ends itself, while a key must hold neither a space nor a
    // line end.
    out += key;
    out += ' ';
    out += std::to_string(value.size());
    out += '\n';
    out += value;
    out += '\n';
}

// Reads from the front of a view it does not own, so the bytes must outlive it.
class Records {
  public:
    explicit Records(std::string_view bytes) : rest_(bytes) {}
    // The next record, or false at the end or at bytes that are no record.
    bool Next(std::string& key, std::string& value) {
        const size_t space = rest_.find(' ');
        const size_t end = rest_.find('\n');
        if (space == std::string_view::npos || end == std::string_view::npos || space > end) {
            return false;
        }
        key = rest_.substr(0, space);
        const std::string length(rest_.substr(space + 1, end - space - 1));
        char* stop = nullptr;
        const unsigned long long size = std::strtoull(length.c_str(), &stop, 10);
        // A number too large for the type comes back as the type's maximum and fails the size
        // check too. The subtraction cannot wrap, because end lies inside rest_.
        if (length.empty() || *stop != '\0' || size > rest_.size() - end - 1) {
            return false;
        }
        value = rest_.substr(end + 1, size);
        rest_.remove_prefix(end + 1 + size);
        if (!rest_.starts_with('\n')) {
            return false;
        }
        rest_.remove_prefix(1);
        return true;
    }
    bool AtEnd() const { return rest_.empty(); }

  private:
    std::string_view rest_;
};

// FNV-1a: a short, stable name for a path.
std::string NameOf(std::string_view text) {
    // The result must be the same in every run, which std::hash does not promise. Different paths
    // may still share a name, so Open also compares the path stored in the file.
    uint64_t hash = 14695981039346656037ULL;
    for (const char c : text) {
        // Without the cast, bytes from 0x80 up could be sign-extended and change the hash.
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    return name;
}

// Creates each parent in turn: for "/a/b" first "/a", then, when no slash is left, the whole path.
// The search starts at 1 to skip the root slash, and a folder already there is no failure.
bool MakeFolders(const std::string& folder) {
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
    }
}

}  // namespace

RecoveredEdits UnsavedEdits(const bases::BaseLibrary& library, const std::string& opened) {
    RecoveredEdits edits;
    edits.opened = opened;
    if (library.ListChanged()) {
        edits.list = library.List();
    }
    std::set<std::string> seen;
    for (const bases::LibraryBase& base : library.Bases()) {
        for (const std::string& path : base.tiers) {
            // A tier file used by several bases is taken once, at its first appearance.
            if (!seen.insert(path).second || !library.FileChanged(path)) {
                continue;
            }
            const std::string* disk = library.OnDisk(path);
            edits.files.push_back({path, library.Document(path).Bytes(),
                                   disk ? *disk : std::string(), disk != nullptr});
        }
    }
    return edits;
}

// The order of records matters, since ParseRecovery attaches a tier to the last base and the
// contents to the last file.
std::string RecoveryBytes(const RecoveredEdits& edits) {
    std::string out(kHeader);
    Put(out, "opened", edits.opened);
    if (edits.list) {
        Put(out, "list", edits.list->bytes);
        for (const bases::LibraryBase& base : edits.list->bases) {
            Put(out, "base", base.name);
            for (const std::string& tier : base.tiers) {
                Put(out, "tier", tier);
            }
        }
    }
    for (const RecoveredFile& file : edits.files) {
        Put(out, "file", file.path);
        // The key itself carries onDisk, which keeps an empty file apart from an absent one.
        Put(out, file.onDisk ? "disk" : "missing", file.diskBytes);
        Put(out, "bytes", file.bytes);
    }
    Put(out, "end", "");  // a file cut between two records is not taken for a whole one
    return out;
}

// Accepts a whole file or nothing. An unknown key, or one before the record it belongs to, such as
// a base before the list, refuses everything.
std::optional<RecoveredEdits> ParseRecovery(std::string_view bytes) {
    if (!bytes.starts_with(kHeader)) {
        return std::nullopt;
    }
    bytes.remove_prefix(kHeader.size());
    Records records(bytes);
    RecoveredEdits edits;
    std::string key;
    std::string value;
    bool opened = false;
    bool ended = false;
    while (!ended && records.Next(key, value)) {
        if (key == "end") {
            ended = true;
        } else if (key == "opened") {
            edits.opened = value;
            opened = true;
        } else if (key == "list") {
            edits.list = bases::ListState{{}, value};
        } else if (key == "base" && edits.list) {
            edits.list->bases.push_back({value, {}});
        } else if (key == "tier" && edits.list && !edits.list->bases.empty()) {
            edits.list->bases.back().tiers.push_back(value);
        } else if (key == "file") {
            edits.files.push_back({value, {}, {}, false});
        } else if ((key == "disk" || key == "missing") && !edits.files.empty()) {
            edits.files.back().diskBytes = value;
            edits.files.back().onDisk = key == "disk";
        } else if (key == "bytes" && !edits.files.empty()) {
            edits.files.back().bytes = value;
        } else {
            return std::nullopt;
        }
    }
    // Bytes after the end record or a missing opened record refuse the file as well.
    if (!ended || !records.AtEnd() || !opened) {
        return std::nullopt;  // cut short: a file half written is no recovery
    }
    return edits;
}

std::string RecoveryFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is passed over in favour of HOME.
    if (state && state[0] == '/') {
        return std::string(state) + "/brivlo";
    }
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] ? home : "/tmp") + "/.local/state/brivlo";
}

RecoveryKeeper::RecoveryKeeper() {
    writer_.setMaxThreadCount(1);
}

RecoveryKeeper::~RecoveryKeeper() {
    // Queued writes use this object's atomics, which are destroyed before writer_, so they must
    // finish first.
    writer_.waitForDone();
}

std::vector<LeftoverRecovery> RecoveryKeeper::Open(const std::string& opened) {
    writer_.waitForDone();  // the last write for the base left lands before its slot is let go
    lock_.reset();
    file_.clear();
    opened_ = opened;
    std::vector<LeftoverRecovery> leftovers;
    const std::string folder = RecoveryFolder();
    if (!MakeFolders(folder)) {
        return leftovers;
    }
    const std::string stem = folder + "/editor-" + NameOf(opened) + "-";
    // Say slot 1 is locked by another editor and 2 and 3 hold leftovers. Slot 2 becomes this
    // editor's own and its leftover has a null lock; the leftover of slot 3 carries its lock with
    // it; later slots without a file are skipped.
    for (int slot = 1; slot <= kSlots; ++slot) {
        const std::string file = stem + std::to_string(slot) + ".recovery";
        struct stat info {};
        if (lock_ && ::stat(file.c_str(), &info) != 0) {
            continue;  // nothing left there, and a slot is taken already: no lock file made
        }
        auto lock = std::make_unique<m1::FileLock>(file, std::chrono::milliseconds(0));
        if (!lock->Held()) {
            continue;  // an editor running on this base keeps it
        }
        const m1::Result<std::string> bytes = authoring::ReadFileBytes(file);
        std::optional<RecoveredEdits> edits;
        // A file that cannot be read or parsed is not offered, but its slot can still be taken and
        // the file replaced by a later Keep.
        if (bytes) {
            edits = ParseRecovery(*bytes);
        }
        const bool leftover = edits && edits->opened == opened;
        if (!lock_) {  // the first free slot is this editor's own
            file_ = file;
            lock_ = std::move(lock);
        }
        if (leftover) {  // its lock is this editor's own when it is in this editor's slot
            leftovers.push_back({file, std::move(*edits), std::move(lock)});
        }
    }
    return leftovers;
}

bool RecoveryKeeper::Keep(const bases::BaseLibrary& library) {
    if (file_.empty()) {
        return false;
    }
    if (!library.AnyChanged()) {
        Remove();
        // The exchange reads the flag and clears it, so a failure is told once.
        return !failed_.exchange(false);
    }
    // Copied here, where the library is; put together and written on the writer's thread.
    auto edits = std::make_shared<const RecoveredEdits>(UnsavedEdits(library, opened_));
    // Counted before the start, so that Written() does not report true while the write is still
    // queued.
    ++writing_;
    // The path is copied because Open may change file_ later; the shared pointer spares copying
    // the edits along with the task.
    writer_.start([this, file = file_, edits] {
        if (!m1::ReplaceFileSafely(file, RecoveryBytes(*edits))) {
            // Set before the count drops, so whoever sees Written() true finds the failure at the
            // next Keep.
            failed_ = true;
        }
        --writing_;
    });
    return !failed_.exchange(false);
}

// The slot and its lock are kept, so a later Keep can write the file again.
void RecoveryKeeper::Remove() {
    writer_.waitForDone();  // no write begun before lands after the removal
    if (!file_.empty()) {
        ::unlink(file_.c_str());
    }
}

}  // namespace editor
