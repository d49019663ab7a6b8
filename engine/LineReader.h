// A buffered reader of the lines of a file as raw bytes. A line ends at LF, CR LF or a lone CR,
// and the line end is not part of the line. Nothing is decoded here, so callers decode only the
// lines they keep. Only regular files are opened (a FIFO or a device would block or never end),
// and no line is kept beyond kMaxLineBytes: the rest of a longer line is read through and dropped.
// A UTF-8 byte order mark at the start of the file is not part of the first line.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/RegularFile.h"

namespace m1 {

class LineReader {
  public:
    static constexpr size_t kMaxLineBytes = 64 * 1024;

    using OpenError = m1::OpenError;

    explicit LineReader(const std::string& nativePath);
    // Reads the lines of bytes held in memory (a file not yet saved) by the same rules.
    struct InMemory {};
    LineReader(InMemory, std::string bytes);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool IsOpen() const { return fd_ >= 0 || inMemory_; }
    OpenError Error() const { return error_; }
    // The next line, valid until the next call; false once the file is exhausted.
    bool NextLine(std::string_view& line);
    // Whether the line last returned was longer than kMaxLineBytes and lost its end.
    bool LastLineWasCut() const { return cut_; }
    // Where the line last returned starts in the file and how many bytes it has in the file,
    // the ones a cut dropped included (its line end not), so that it can be copied whole.
    uint64_t LastLineStart() const { return lineStart_; }
    uint64_t LastLineLength() const { return lineLength_; }
    // Asked before every read of the file, with the bytes read so far: when it says no, reading
    // stops there and no further line is given, not even the one it was in.
    using KeepReading = std::function<bool(uint64_t bytesRead)>;
    void SetKeepReading(KeepReading keepReading) { keepReading_ = std::move(keepReading); }
    // Whether KeepReading stopped the reading.
    bool Stopped() const { return stopped_; }
    // The open file, to read parts of it again with pread (-1 for bytes held in memory).
    int Descriptor() const { return fd_; }
    // Whether reading stopped early because the system reported an error.
    bool ReadFailed() const { return readFailed_; }
    // Whether the file began with a UTF-8 byte order mark (known once a line has been read).
    bool HadByteOrderMark() const { return hadByteOrderMark_; }
    // How many lines so far ended with a CR alone; one that ends a buffer is counted once the
    // next byte has been seen.
    size_t LoneCarriageReturns() const { return loneCarriageReturns_; }

  private:
    bool Refill();
    // Like read(2) on the file: up to room bytes into the buffer at end_, 0 at the end.
    ssize_t ReadMore(size_t room);
    void Carry(const char* bytes, size_t length);
    // In the part of a line that is dropped anyway, the holes of a sparse file are passed over
    // rather than read as gigabytes of zeros.
    void SkipHoleInDroppedPart();

    int fd_ = -1;
    bool inMemory_ = false;
    std::string memory_;  // the bytes of an in-memory reader
    size_t memoryPos_ = 0;
    OpenError error_ = OpenError::None;
    std::vector<char> buffer_;
    size_t pos_ = 0;
    size_t end_ = 0;
    bool skipLineFeed_ = false;  // the last line ended with a CR at the end of the buffer
    bool cut_ = false;
    bool readFailed_ = false;
    bool atFileStart_ = true;
    bool hadByteOrderMark_ = false;
    size_t loneCarriageReturns_ = 0;
    uint64_t bytesRead_ = 0;    // from the file so far
    uint64_t bufferStart_ = 0;  // where buffer_[0] lies in the file
    uint64_t lineStart_ = 0;
    uint64_t lineLength_ = 0;
    KeepReading keepReading_;
    bool stopped_ = false;
    std::string carry_;  // a line that runs across the end of the buffer
};

}  // namespace m1
