/*
 * Walks a line once, left to right, past blanks, a sign, digits and blanks to a full stop, and
 * hands out the number and the text behind it.
 */
#include "engine/QuestionLine.h"

namespace m1 {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

bool ParseQuestionLine(std::string_view line, int32_t& number, std::string_view& rest) {
    size_t pos = 0;
    while (pos < line.size() && IsBlank(line[pos])) {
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
        // Stops growing past the limit, so it cannot overflow: 99999999 stays at 99999, still
        // above kMostQuestions.
        if (value <= kMostQuestions) {
            value = value * 10 + (line[pos] - '0');
        }
        ++pos;
        ++digits;
    }
    while (pos < line.size() && IsBlank(line[pos])) {
        ++pos;
    }
    // number and rest stay untouched on failure.
    if (digits == 0 || pos >= line.size() || line[pos] != '.') {
        return false;
    }
    number = negative ? -value : value;
    rest = line.substr(pos + 1);
    return true;
}

}  // namespace m1
