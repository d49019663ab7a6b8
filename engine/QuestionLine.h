// The shape of a question line in a question base file: blanks, an optional sign, digits,
// blanks and then the line's first full stop; the text after that full stop is the question.
#pragma once

#include <cstdint>
#include <string_view>

namespace m1 {

// The largest number of questions a file may declare.
inline constexpr int32_t kMostQuestions = 32767;

inline bool IsLineBlank(char c) {
    return c == ' ' || c == '\t';
}

// A line of nothing but blanks (or nothing at all).
inline bool IsBlankLine(std::string_view line) {
    for (const char c : line) {
        if (!IsLineBlank(c)) {
            return false;
        }
    }
    return true;
}

// True when line has the question shape. number is the one it carries (anything above
// kMostQuestions is reported as a larger value, never wrapped), rest the text after the full
// stop. The bytes are checked without decoding the line. Inline: the reader and the base check
// call it for every line of a file, and most lines fail at their first byte.
inline bool ParseQuestionLine(std::string_view line, int32_t& number, std::string_view& rest) {
    size_t pos = 0;
    while (pos < line.size() && IsLineBlank(line[pos])) {
        ++pos;
    }
    bool negative = false;
    if (pos < line.size() && (line[pos] == '+' || line[pos] == '-')) {
        negative = line[pos] == '-';
        ++pos;
    }
    int32_t value = 0;
    size_t digits = 0;
    while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9') {
        if (value <= kMostQuestions) {
            value = value * 10 + (line[pos] - '0');
        }
        ++pos;
        ++digits;
    }
    while (pos < line.size() && IsLineBlank(line[pos])) {
        ++pos;
    }
    if (digits == 0 || pos >= line.size() || line[pos] != '.') {
        return false;
    }
    number = negative ? -value : value;
    rest = line.substr(pos + 1);
    return true;
}

}  // namespace m1
