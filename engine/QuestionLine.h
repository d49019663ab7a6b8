// The shape of a question line in a question base file: blanks, an optional sign, digits,
// blanks and then the line's first full stop; the text after that full stop is the question.
#pragma once

#include <cstdint>
#include <string_view>

namespace m1 {

// The largest number of questions a file may declare.
inline constexpr int32_t kMostQuestions = 32767;

// True when line has the question shape. number is the one it carries (anything above
// kMostQuestions is reported as a larger value, never wrapped), rest the text after the full
// stop. The bytes are checked without decoding the line.
bool ParseQuestionLine(std::string_view line, int32_t& number, std::string_view& rest);

// A quick first look for scans over whole files: false for most lines that are not questions
// (answers start with a letter), without a call.
inline bool MayBeQuestionLine(std::string_view line) {
    if (line.empty()) {
        return false;
    }
    const char first = line.front();
    return (first >= '0' && first <= '9') || first == ' ' || first == '\t' || first == '+' ||
           first == '-';
}

}  // namespace m1
