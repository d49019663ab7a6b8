#include "engine/LineReader.h"

#include "engine/RegularFile.h"
#include "engine/TextEncoding.h"

#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace m1 {
namespace {

constexpr size_t kBufferSize = 64 * 1024;

// The first CR or LF in [from, to), or nullptr. Many bytes at a time: lines are short, so one
// pass without a call per line keeps "ask" quick, and both line ends are found in that pass.
const char* FindLineEnd(const char* from, const char* to) {
#if defined(__SSE2__)
    // Sixteen bytes at a time (every x86-64 processor has SSE2).
    const __m128i lineFeeds = _mm_set1_epi8('\n');
    const __m128i carriageReturns = _mm_set1_epi8('\r');
    for (; to - from >= 16; from += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const int ends = _mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, lineFeeds), _mm_cmpeq_epi8(bytes, carriageReturns)));
        if (ends != 0) {
            return from + std::countr_zero(static_cast<unsigned>(ends));
        }
    }
#else
    // Elsewhere eight bytes at a time in a word.
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kOnes = 0x0101010101010101ULL;
        constexpr uint64_t kHighs = 0x8080808080808080ULL;
        // The high bit of each zero byte of x; the lowest one is exact (a borrow can only mark
        // bytes above a true zero), which is all that is used.
        const auto zeroBytes = [](uint64_t x) { return (x - kOnes) & ~x & kHighs; };
        for (; to - from >= 8; from += 8) {
            uint64_t word;
            std::memcpy(&word, from, sizeof word);
            const uint64_t ends =
                zeroBytes(word ^ (kOnes * '\n')) | zeroBytes(word ^ (kOnes * '\r'));
            if (ends != 0) {
                return from + std::countr_zero(ends) / 8;
            }
        }
    }
#endif
    for (; from < to; ++from) {
        if (*from == '\n' || *from == '\r') {
            return from;
        }
    }
    return nullptr;
}

}  // namespace

LineReader::LineReader(const std::string& nativePath) {
    fd_ = OpenRegularFile(nativePath, error_);
    if (fd_ >= 0) {
        buffer_.resize(kBufferSize);
    }
}

LineReader::LineReader(InMemory, std::string bytes)
    : inMemory_(true), memory_(std::move(bytes)), buffer_(kBufferSize) {}

LineReader::~LineReader() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool LineReader::Refill() {
    pos_ = 0;
    end_ = 0;
    bufferStart_ = bytesRead_;
    if (readFailed_ || stopped_) {
        return false;
    }
    for (;;) {
        if (keepReading_ && !keepReading_(bytesRead_)) {
            stopped_ = true;
            return false;
        }
        const ssize_t got = ReadMore(buffer_.size() - end_);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            readFailed_ = true;
            return false;
        }
        end_ += static_cast<size_t>(got);
        bytesRead_ += static_cast<uint64_t>(got);
        if (atFileStart_) {
            // The mark is looked for in the first three bytes, however few a read hands over.
            const std::string_view start(buffer_.data(), end_);
            if (got > 0 && end_ < kUtf8ByteOrderMark.size() &&
                kUtf8ByteOrderMark.starts_with(start)) {
                continue;
            }
            atFileStart_ = false;
            if (start.starts_with(kUtf8ByteOrderMark)) {
                hadByteOrderMark_ = true;
                pos_ = kUtf8ByteOrderMark.size();
                if (pos_ == end_) {  // the mark was all of this read: the lines come after it
                    pos_ = 0;
                    end_ = 0;
                    bufferStart_ = bytesRead_;
                    continue;
                }
            }
        }
        return end_ > pos_;
    }
}

ssize_t LineReader::ReadMore(size_t room) {
    if (!inMemory_) {
        return ::read(fd_, buffer_.data() + end_, room);
    }
    const size_t length = std::min(room, memory_.size() - memoryPos_);
    std::memcpy(buffer_.data() + end_, memory_.data() + memoryPos_, length);
    memoryPos_ += length;
    return static_cast<ssize_t>(length);
}

void LineReader::SkipHoleInDroppedPart() {
    if (fd_ < 0) {
        return;
    }
    // A hole reads as zero bytes, which end no line: the line goes on through all of it.
    off_t data = ::lseek(fd_, static_cast<off_t>(bytesRead_), SEEK_DATA);
    if (data < 0 && errno == ENXIO) {
        data = ::lseek(fd_, 0, SEEK_END);  // a hole up to the end of the file
    }
    if (data > static_cast<off_t>(bytesRead_)) {
        lineLength_ += static_cast<uint64_t>(data) - bytesRead_;
        bytesRead_ = static_cast<uint64_t>(data);  // where the file is read on
    }
}

namespace {

// A line cut at kMaxLineBytes may end inside a UTF-8 letter; the part of the letter before the
// cut is dropped too when the rest is UTF-8, so that the kept line still reads as UTF-8 and not
// as Windows-1251. A line that is not UTF-8 keeps all its bytes.
void DropCutLetter(std::string& line) {
    const size_t tail = std::min<size_t>(line.size(), 3);
    for (size_t back = 1; back <= tail; ++back) {
        const auto byte = static_cast<unsigned char>(line[line.size() - back]);
        if ((byte & 0xC0) == 0x80) {
            continue;  // a continuation byte: the letter starts further back
        }
        const size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        const size_t start = line.size() - back;
        if (needed > back && IsValidUtf8(std::string_view(line).substr(0, start))) {
            line.resize(start);
        }
        return;
    }
}

}  // namespace

void LineReader::Carry(const char* bytes, size_t length) {
    const size_t room = kMaxLineBytes - std::min(carry_.size(), kMaxLineBytes);
    if (length > room) {
        cut_ = true;
        length = room;
    }
    carry_.append(bytes, length);
}

bool LineReader::NextLine(std::string_view& line) {
    if (!IsOpen()) {
        return false;
    }
    carry_.clear();
    cut_ = false;
    lineLength_ = 0;
    bool carrying = false;
    for (;;) {
        if (pos_ == end_ && carrying && cut_) {
            SkipHoleInDroppedPart();
        }
        if (pos_ == end_ && !Refill()) {
            if (skipLineFeed_) {
                skipLineFeed_ = false;
                ++loneCarriageReturns_;
            }
            if (!carrying || stopped_) {
                return false;
            }
            if (cut_) {
                DropCutLetter(carry_);
            }
            line = carry_;  // the last line had no line end
            return true;
        }
        if (skipLineFeed_) {
            skipLineFeed_ = false;
            if (buffer_[pos_] == '\n') {
                ++pos_;
                continue;
            }
            ++loneCarriageReturns_;
        }
        const char* start = buffer_.data() + pos_;
        const size_t available = end_ - pos_;
        if (!carrying) {
            lineStart_ = bufferStart_ + pos_;
        }
        const char* lineEnd = FindLineEnd(start, start + available);
        if (!lineEnd) {
            lineLength_ += available;
            Carry(start, available);
            carrying = true;
            pos_ = end_;
            continue;
        }
        const size_t length = static_cast<size_t>(lineEnd - start);
        lineLength_ += length;
        pos_ += length + 1;
        if (*lineEnd == '\r') {
            if (pos_ < end_) {
                if (buffer_[pos_] == '\n') {
                    ++pos_;
                } else {
                    ++loneCarriageReturns_;
                }
            } else {
                skipLineFeed_ = true;
            }
        }
        if (carrying || length > kMaxLineBytes) {
            Carry(start, length);
            if (cut_) {
                DropCutLetter(carry_);
            }
            line = carry_;
        } else {
            line = std::string_view(start, length);
        }
        return true;
    }
}

}  // namespace m1
