// The two rules by which a line of a tier file is read: the shape of a question line (blanks, an
// optional sign, digits, blanks and then the line's first full stop; the text after that full
// stop is the question) and the mark of the right answer (a ">" in front of an answer line).
// Every reader and writer of tier files asks these; the blocks they make are TierBlocks.h's.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/BlankText.h"

namespace m1 {

// The largest number of questions a file may declare.
inline constexpr int32_t kMostQuestions = 32767;

// A line read for the question shape. number is the one it carries (anything above
// kMostQuestions is reported as a larger value, never wrapped), [numberBegin, numberEnd) its
// sign and digits, rest the text after the full stop. The bytes are checked without decoding
// the line. Inline: the readers call it for every line of a file, and most lines fail at their
// first byte.
struct QuestionLineParts {
    bool questionShape = false;
    int32_t number = 0;
    size_t numberBegin = 0;
    size_t numberEnd = 0;
    std::string_view rest;
};

inline QuestionLineParts SplitQuestionLine(std::string_view line) {
    QuestionLineParts parts;
    size_t pos = 0;
    while (pos < line.size() && IsLineBlank(line[pos])) {
        ++pos;
    }
    parts.numberBegin = pos;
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
    parts.numberEnd = pos;
    while (pos < line.size() && IsLineBlank(line[pos])) {
        ++pos;
    }
    if (digits == 0 || pos >= line.size() || line[pos] != '.') {
        return parts;
    }
    parts.questionShape = true;
    parts.number = negative ? -value : value;
    parts.rest = line.substr(pos + 1);
    return parts;
}

// True when line has the question shape, with the number it carries and the text after the
// full stop (SplitQuestionLine).
inline bool ParseQuestionLine(std::string_view line, int32_t& number, std::string_view& rest) {
    const QuestionLineParts parts = SplitQuestionLine(line);
    if (!parts.questionShape) {
        return false;
    }
    number = parts.number;
    rest = parts.rest;
    return true;
}

// Whether text would be read as a question line.
inline bool HasQuestionShape(std::string_view text) {
    int32_t number = 0;
    std::string_view rest;
    return ParseQuestionLine(text, number, rest);
}

// An answer line as the game reads it: whether it is marked right, and the answer's text.
struct AnswerLine {
    bool marked = false;
    std::string_view text;  // without the mark; points into the line
};

inline AnswerLine ReadAnswerLine(std::string_view line) {
    const bool marked = !line.empty() && line.front() == '>';
    return {marked, marked ? line.substr(1) : line};
}

// The line of an answer, with the mark in front when it is the right one.
inline std::string AnswerLineBytes(bool marked, std::string_view text) {
    std::string line;
    line.reserve(text.size() + 1);
    if (marked) {
        line += '>';
    }
    line += text;
    return line;
}

// The right one of four answers as the game plays it (0 to 3): the last one marked; the first
// when none is.
inline int32_t RightAnswer(const std::array<bool, 4>& marked) {
    for (int32_t place = 3; place >= 0; --place) {
        if (marked[static_cast<size_t>(place)]) {
            return place;
        }
    }
    return 0;
}

}  // namespace m1
