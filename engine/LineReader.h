// A buffered reader of the lines of a file as raw bytes. A line ends at LF; a CR before the LF
// is dropped. Nothing is decoded here, so callers decode only the lines they keep.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace m1 {

class LineReader {
  public:
    explicit LineReader(const std::string& nativePath);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    // The next line, valid until the next call; false once the file is exhausted.
    bool NextLine(std::string_view& line);

  private:
    bool Refill();

    std::FILE* file_ = nullptr;
    std::vector<char> buffer_;
    size_t pos_ = 0;
    size_t end_ = 0;
    std::string carry_;  // a line that runs across the end of the buffer
};

}  // namespace m1
