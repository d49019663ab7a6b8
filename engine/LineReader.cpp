#include "LineReader.h"

#include <cstring>

namespace m1 {
namespace {
constexpr size_t kBufferSize = 64 * 1024;
}

LineReader::LineReader(const std::string& nativePath)
    : file_(std::fopen(nativePath.c_str(), "rb")) {
    if (file_) {
        buffer_.resize(kBufferSize);
    }
}

LineReader::~LineReader() {
    if (file_) {
        std::fclose(file_);
    }
}

bool LineReader::Refill() {
    pos_ = 0;
    end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    return end_ > 0;
}

bool LineReader::NextLine(std::string_view& line) {
    if (!file_) {
        return false;
    }
    carry_.clear();
    bool carrying = false;
    for (;;) {
        if (pos_ == end_ && !Refill()) {
            if (!carrying) {
                return false;
            }
            line = carry_;  // the last line had no line end
            break;
        }
        const char* start = buffer_.data() + pos_;
        const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - pos_));
        if (!newline) {
            carry_.append(start, end_ - pos_);
            carrying = true;
            pos_ = end_;
            continue;
        }
        const size_t length = static_cast<size_t>(newline - start);
        pos_ += length + 1;
        if (carrying) {
            carry_.append(start, length);
            line = carry_;
        } else {
            line = std::string_view(start, length);
        }
        break;
    }
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return true;
}

}  // namespace m1
