/*
 * Cuts file bytes into lines and puts lines back into bytes without losing how each one ended.
 * LinesWithEnds does the cutting for SplitFileLines and WithUtf8Lines, and the rest decides on
 * encodings, blank text and the leading count.
 */
#include "bases/FileLines.h"

#include <algorithm>

#include "engine/BlankText.h"
#include "engine/Cp1251.h"
#include "engine/QuestionLine.h"
#include "engine/TextEncoding.h"

namespace bases {

// The views point into bytes, which must outlive them. "a\r\nb\rc" gives "a\r\n", "b\r" and "c"; a
// line end at the very end adds no empty line after it.
std::vector<std::string_view> LinesWithEnds(std::string_view bytes) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = bytes.size();
        } else if (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') {
            end += 2;
        } else {
            end += 1;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end;
    }
    return lines;
}

std::vector<FileLine> SplitFileLines(std::string_view bytes) {
    if (bytes.starts_with(m1::kUtf8ByteOrderMark)) {
        bytes.remove_prefix(m1::kUtf8ByteOrderMark.size());
    }
    std::vector<FileLine> lines;
    for (const std::string_view line : LinesWithEnds(bytes)) {
        // For a last line without an end the search gives npos, which min turns into the whole
        // length.
        const size_t content = std::min(line.find_first_of("\r\n"), line.size());
        lines.push_back({std::string(line.substr(0, content)), std::string(line.substr(content))});
    }
    return lines;
}

std::string WithUtf8Lines(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const std::string_view line : LinesWithEnds(bytes)) {
        const std::string_view text =
            line.substr(0, std::min(line.find_first_of("\r\n"), line.size()));
        out += m1::DecodeGameLine(text);
        out += line.substr(text.size());
    }
    return out;
}

std::string WithCount(std::string_view bytes, int32_t count) {
    size_t pos = bytes.starts_with(m1::kUtf8ByteOrderMark) ? m1::kUtf8ByteOrderMark.size() : 0;
    while (pos < bytes.size() && m1::IsLineBlank(bytes[pos])) {
        ++pos;
    }
    // The number as the game reads it: a sign, digits and a fraction ("2.5" is read as 2).
    const auto isDigit = [&bytes](size_t at) {
        return at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9';
    };
    size_t end = pos;
    if (end < bytes.size() && (bytes[end] == '+' || bytes[end] == '-')) {
        ++end;
    }
    const size_t digits = end;
    while (isDigit(end)) {
        ++end;
    }
    // A point belongs to the number only with a digit after it, so "3." with 7 becomes "7.".
    if (end < bytes.size() && bytes[end] == '.' && isDigit(end + 1)) {
        for (++end; isDigit(end); ++end) {
        }
    }
    if (end == digits) {
        // This also gives back a sign that no digit follows: "+abc" with 5 becomes "5+abc".
        end = pos;  // no number at all: the count goes in front of the line
    }
    std::string out(bytes.substr(0, pos));
    out += std::to_string(count);
    out += bytes.substr(end);
    return out;
}

bool KeepsInCp1251(std::string_view utf8) {
    // Fitting is not enough: the encoded bytes must also decode to the same text, or the line
    // would read differently when the list is opened again.
    return m1::FitsCp1251(utf8) && m1::DecodeGameLine(m1::EncodeCp1251(utf8)) == utf8;
}

std::string EncodeLine(std::string_view utf8, bool asUtf8) {
    return asUtf8 ? std::string(utf8) : m1::EncodeCp1251(utf8);
}

// Empty text counts as blank, which is how IsUsableBaseName refuses an empty name.
bool IsBlankText(std::string_view text) {
    for (const char c : text) {
        if (!m1::IsLineBlank(c) && c != '\r' && c != '\n') {
            return false;
        }
    }
    return true;
}

}  // namespace bases
