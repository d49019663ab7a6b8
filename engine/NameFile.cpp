#include "engine/NameFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <unordered_map>

#include "engine/BlankText.h"
#include "engine/Cp1251.h"
#include "engine/FileLock.h"
#include "engine/SafeSave.h"
#include "engine/TextEncoding.h"

namespace m1 {
namespace {

constexpr uint64_t kNone = UINT64_MAX;
constexpr std::string_view kLineEnd = "\r\n";

struct ByteRange {
    uint64_t start = kNone;
    uint64_t length = 0;
};

struct KeyView {
    std::string_view bytes;
    uint64_t length;
    bool operator==(const KeyView&) const = default;
};

struct KeyViewHash {
    size_t operator()(const KeyView& key) const {
        return std::hash<std::string_view>{}(key.bytes) ^ (key.length * 0x9E3779B97F4A7C15ULL);
    }
};

// Lines now in the file that match nothing the selection read, in one run (with the blank
// lines between them), and the read line they follow: anchor 0 is the start, else line + 1.
struct AddedRun {
    uint64_t anchor;
    ByteRange bytes;
};

// The file as it is now, against the lines the selection read.
struct FileNow {
    std::vector<ByteRange> matched;  // per line read: where it is now (start kNone: gone)
    std::vector<AddedRun> added;
    bool utf8 = false;
    bool byteOrderMark = false;
};

// For each key its next unmatched line read, and for each line read the next of its key.
class LinesByKey {
  public:
    LinesByKey(const std::vector<NameLineKey>& read, uint64_t from) : next_(read.size(), kNone) {
        lines_.reserve(read.size() - from);
        for (uint64_t i = read.size(); i-- > from;) {
            const auto [it, inserted] =
                lines_.try_emplace(KeyView{read[i].bytes, read[i].length}, i);
            if (!inserted) {
                next_[i] = it->second;
                it->second = i;
            }
        }
    }
    // The first line read with this key that nothing took yet, taken now; kNone if none.
    uint64_t Take(KeyView key) {
        const auto it = lines_.find(key);
        if (it == lines_.end() || it->second == kNone) {
            return kNone;
        }
        const uint64_t line = it->second;
        it->second = next_[line];
        return line;
    }

  private:
    std::unordered_map<KeyView, uint64_t, KeyViewHash> lines_;
    std::vector<uint64_t> next_;
};

// Matches the lines of the file to the lines read: for each key, the first occurrences in the
// file to the first occurrences read, in order. As long as the file goes on as it was read,
// each line is the next one read; only past the first difference are the lines looked up.
bool ReadFileNow(LineReader& reader, const std::vector<NameLineKey>& read, FileNow& now) {
    now.matched.assign(read.size(), ByteRange{});
    uint64_t unchangedUpTo = 0;
    std::optional<LinesByKey> rest;

    size_t utf8Lines = 0;
    size_t cp1251Lines = 0;
    uint64_t anchor = 0;
    bool inRun = false;
    std::string_view bytes;
    while (reader.NextLine(bytes)) {
        if (LineLooksBlank(bytes)) {
            continue;
        }
        if (ReadsAsUtf8(bytes)) {
            ++utf8Lines;
        } else if (HasByteAbove7F(bytes)) {
            ++cp1251Lines;
        }
        const ByteRange where{reader.LastLineStart(), reader.LastLineLength()};
        const KeyView key{bytes, where.length};
        uint64_t line = kNone;
        if (!rest && unchangedUpTo < read.size() &&
            key == KeyView{read[unchangedUpTo].bytes, read[unchangedUpTo].length}) {
            line = unchangedUpTo++;
        } else {
            if (!rest) {
                rest.emplace(read, unchangedUpTo);
            }
            line = rest->Take(key);
        }
        if (line != kNone) {
            now.matched[line] = where;
            anchor = line + 1;
            inRun = false;
        } else if (inRun) {
            ByteRange& run = now.added.back().bytes;
            run.length = where.start + where.length - run.start;
        } else {
            now.added.push_back(AddedRun{anchor, where});
            inRun = true;
        }
    }
    if (reader.ReadFailed()) {
        return false;
    }
    now.byteOrderMark = reader.HadByteOrderMark();
    now.utf8 = now.byteOrderMark || (utf8Lines > 0 && cp1251Lines == 0);
    return true;
}

// An added name in the code page the game has always written, unless it does not fit there or
// the file is UTF-8; bytes that a reader would take for UTF-8 are written as UTF-8 itself. A
// line break pasted into a name would make two names of it: it is written as a space.
std::string EncodeAddedName(std::string_view utf8, bool fileIsUtf8) {
    std::string name(utf8);
    std::replace(name.begin(), name.end(), '\r', ' ');
    std::replace(name.begin(), name.end(), '\n', ' ');
    if (!fileIsUtf8 && FitsCp1251(name)) {
        std::string bytes = EncodeCp1251(name);
        if (!ReadsAsUtf8(bytes)) {
            return bytes;
        }
    }
    return name;
}

bool CopyByPieces(int from, int to, uint64_t start, uint64_t length) {
    std::string buffer(std::min<uint64_t>(length, 1 << 20), '\0');
    while (length > 0) {
        const ssize_t got = ::pread(from, buffer.data(), std::min<uint64_t>(length, buffer.size()),
                                    static_cast<off_t>(start));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0 || !WriteAll(to, std::string_view(buffer.data(), static_cast<size_t>(got)))) {
            return false;  // an error, or the file is shorter than it was a moment ago
        }
        start += static_cast<uint64_t>(got);
        length -= static_cast<uint64_t>(got);
    }
    return true;
}

// Copies bytes of one file into another in the kernel, a line of gigabytes without holding it.
bool CopyData(int from, int to, uint64_t start, uint64_t length) {
    uint64_t done = 0;
    while (done < length) {
        loff_t at = static_cast<loff_t>(start + done);
        const ssize_t copied = ::copy_file_range(from, &at, to, nullptr,
                                                 std::min<uint64_t>(length - done, 1 << 30), 0);
        if (copied < 0 && errno == EINTR) {
            continue;
        }
        if (copied < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL ||
                           errno == EOPNOTSUPP || errno == EPERM)) {
            return CopyByPieces(from, to, start + done, length - done);
        }
        if (copied <= 0) {
            return false;
        }
        done += static_cast<uint64_t>(copied);
    }
    return true;
}

// Copies a range; the holes of a sparse file (a name.txt made as gigabytes of nothing) stay
// holes, instead of becoming gigabytes of zeros written to the disk.
bool CopyRange(int from, int to, ByteRange range) {
    const uint64_t end = range.start + range.length;
    uint64_t at = range.start;
    while (at < end) {
        const off_t data = ::lseek(from, static_cast<off_t>(at), SEEK_DATA);
        uint64_t dataStart = at;
        if (data >= 0) {
            dataStart = std::min<uint64_t>(static_cast<uint64_t>(data), end);
        } else if (errno == ENXIO) {
            dataStart = end;  // nothing but a hole up to the end of the file
        }
        if (dataStart > at) {
            if (::lseek(to, static_cast<off_t>(dataStart - at), SEEK_CUR) < 0) {
                return false;
            }
            at = dataStart;
            continue;
        }
        const off_t hole = ::lseek(from, static_cast<off_t>(at), SEEK_HOLE);
        const uint64_t dataEnd = hole > static_cast<off_t>(at)
                                     ? std::min<uint64_t>(static_cast<uint64_t>(hole), end)
                                     : end;
        if (!CopyData(from, to, at, dataEnd - at)) {
            return false;
        }
        at = dataEnd;
    }
    return true;
}

// The new file, written through a buffer; lines copied from the old one go straight across.
class NameFileWriter {
  public:
    NameFileWriter(int fd, int source, bool byteOrderMark)
        : fd_(fd), source_(source), byteOrderMark_(byteOrderMark) {}

    void Bytes(std::string_view bytes) {
        Begin(bytes);
        buffer_.append(bytes);
        if (buffer_.size() >= kFlushAt) {
            Flush();
        }
    }
    void Copy(ByteRange range) {
        if (!started_) {
            char first[3] = {};
            const ssize_t got =
                ::pread(source_, first, sizeof first, static_cast<off_t>(range.start));
            Begin(std::string_view(first, got > 0 ? static_cast<size_t>(got) : 0));
        }
        Flush();
        ok_ = ok_ && CopyRange(source_, fd_, range);
    }
    bool Finish() {
        Flush();
        return ok_;
    }

  private:
    static constexpr size_t kFlushAt = 1 << 20;

    // A first line that starts like a byte order mark gets one before it, or the reader would
    // take its first bytes for the mark; a file that had a mark keeps it.
    void Begin(std::string_view firstBytes) {
        if (!started_ && (byteOrderMark_ || firstBytes.starts_with(kUtf8ByteOrderMark))) {
            buffer_.append(kUtf8ByteOrderMark);
        }
        started_ = true;
    }
    void Flush() {
        ok_ = ok_ && WriteAll(fd_, buffer_);
        buffer_.clear();
    }

    int fd_;
    int source_;
    bool byteOrderMark_;
    bool started_ = false;
    bool ok_ = true;
    std::string buffer_;
};

bool ListIsUnchanged(const std::vector<NameLineKey>& read, const std::vector<ListedName>& listed) {
    uint64_t readListed = 0;
    for (const ListedName& entry : listed) {
        if (entry.readLine != ListedName::kAdded) {
            ++readListed;
        } else if (!LooksBlank(entry.text)) {
            return false;
        }
    }
    return readListed == read.size();
}

void WriteMergedList(NameFileWriter& out, const std::vector<NameLineKey>& read,
                     const std::vector<ListedName>& listed, FileNow& now) {
    const auto kept = [&](const ListedName& entry) {
        return entry.readLine < read.size() && now.matched[entry.readLine].start != kNone;
    };
    std::vector<uint64_t> keptLines;
    for (const ListedName& entry : listed) {
        if (kept(entry)) {
            keptLines.push_back(entry.readLine);
        }
    }
    std::stable_sort(now.added.begin(), now.added.end(),
                     [](const AddedRun& a, const AddedRun& b) { return a.anchor < b.anchor; });
    size_t nextRun = 0;
    const auto writeRunsBefore = [&](uint64_t anchorLimit) {
        for (; nextRun < now.added.size() && now.added[nextRun].anchor < anchorLimit; ++nextRun) {
            out.Copy(now.added[nextRun].bytes);
            out.Bytes(kLineEnd);
        }
    };
    // A run follows the kept line with the greatest number not past the line it followed.
    size_t nextKept = 0;
    const auto limitAfter = [&](size_t k) {
        return k < keptLines.size() ? keptLines[k] + 1 : kNone;
    };
    writeRunsBefore(limitAfter(0));
    for (const ListedName& entry : listed) {
        if (entry.readLine == ListedName::kAdded) {
            if (!LooksBlank(entry.text)) {
                out.Bytes(EncodeAddedName(entry.text, now.utf8));
                out.Bytes(kLineEnd);
            }
            continue;
        }
        if (!kept(entry)) {
            continue;
        }
        const NameLineKey& line = read[entry.readLine];
        if (line.length == line.bytes.size()) {
            out.Bytes(line.bytes);
        } else {
            out.Copy(now.matched[entry.readLine]);  // the reader kept only its start
        }
        out.Bytes(kLineEnd);
        writeRunsBefore(limitAfter(++nextKept));
    }
    writeRunsBefore(kNone);
    out.Bytes(kLineEnd);
}

}  // namespace

NameFileReader::NameFileReader(const std::string& nativePath) : reader_(nativePath) {
    struct stat info {};
    if (reader_.IsOpen() && ::fstat(reader_.Descriptor(), &info) == 0) {
        size_ = static_cast<uint64_t>(info.st_size);
    }
}

bool NameFileReader::Next(NameLine& line) {
    std::string_view bytes;
    while (reader_.NextLine(bytes)) {
        if (LineLooksBlank(bytes)) {
            continue;
        }
        line.text = DecodeGameLine(bytes);
        line.key.bytes.assign(bytes);
        line.key.length = reader_.LastLineLength();
        return true;
    }
    return false;
}

NameSave SaveNameList(const std::string& nativePath, const std::vector<NameLineKey>& read,
                      const std::vector<ListedName>& listed, std::chrono::milliseconds lockWait) {
    if (ListIsUnchanged(read, listed)) {
        return NameSave::Unchanged;
    }
    // Nothing is made beside a target that is no file (no lock file next to /dev/null).
    const std::string target = FileReplacedBySave(nativePath);
    if (!IsRegularFileOrMissing(target)) {
        return NameSave::NotSaved;
    }
    const FileLock lock(target, lockWait);
    if (!lock.Held()) {
        return NameSave::NotSaved;
    }
    LineReader current(target);
    if (!current.IsOpen() && current.Error() != LineReader::OpenError::Missing) {
        return NameSave::NotSaved;
    }
    FileNow now;
    if (!ReadFileNow(current, read, now)) {
        return NameSave::NotSaved;
    }
    const bool saved = ReplaceFileSafely(target, [&](int fd) {
        NameFileWriter out(fd, current.Descriptor(), now.byteOrderMark);
        WriteMergedList(out, read, listed, now);
        return out.Finish();
    });
    return saved ? NameSave::Saved : NameSave::NotSaved;
}

size_t RemoveLeftoverSaves(const std::string& nativePath) {
    const std::string target = FileReplacedBySave(nativePath);
    if (!IsRegularFileOrMissing(target)) {
        return 0;
    }
    const size_t slash = target.rfind('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    DIR* folder = ::opendir(FolderOf(target).c_str());
    if (!folder) {
        return 0;
    }
    std::vector<std::string> candidates;
    while (const dirent* entry = ::readdir(folder)) {
        if (IsTemporaryFileName(entry->d_name, name)) {
            candidates.emplace_back(entry->d_name);
        }
    }
    if (candidates.empty()) {
        ::closedir(folder);
        return 0;  // the usual case, with no lock file made for it
    }
    size_t removed = 0;
    // Under the names' lock no save of this game is under way; a temporary file that some
    // other save still holds locked is not touched either.
    const FileLock lock(target, std::chrono::milliseconds(0));
    const int folderFd = ::dirfd(folder);
    for (const std::string& candidate : candidates) {
        if (!lock.Held()) {
            break;
        }
        removed += RemoveUnheldTemporaryFile(folderFd, candidate) ? 1 : 0;
    }
    ::closedir(folder);
    return removed;
}

}  // namespace m1
