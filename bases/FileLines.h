// The lines of a base file as bytes, each with its own line end, so that a file can be taken
// apart and put together again byte for byte. Lines end as the game's reader ends them: at LF,
// CR LF or a lone CR.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bases {

inline constexpr std::string_view kCrLf = "\r\n";

struct FileLine {
    std::string bytes;  // without the line end
    std::string end;    // "\r\n", "\n", "\r", or "" for a last line without one

    bool operator==(const FileLine&) const = default;
};

// The lines of bytes (a UTF-8 byte order mark at the start is not part of the first line).
std::vector<FileLine> SplitFileLines(std::string_view bytes);

// The bytes split into lines that keep their line ends, nothing dropped.
std::vector<std::string_view> LinesWithEnds(std::string_view bytes);

// Every Windows-1251 line of bytes as UTF-8; the line ends and the UTF-8 lines unchanged.
std::string WithUtf8Lines(std::string_view bytes);

// The number at the start of bytes (after a byte order mark and blanks), as the game reads it
// with its sign and fraction, replaced by count; the rest of the count line, and of the file,
// unchanged.
std::string WithCount(std::string_view bytes, int32_t count);

// Whether the text, written in Windows-1251, reads back as the same text: every character has
// a place in the code page, and the bytes do not happen to form UTF-8 (a short line of
// Windows-1251 letters can), which the game would read as UTF-8.
bool KeepsInCp1251(std::string_view utf8);

// The text as the bytes of a line in the given encoding.
std::string EncodeLine(std::string_view utf8, bool asUtf8);

// Nothing but the blanks of a line (m1::IsLineBlank) and line ends, or nothing at all: text
// that holds no line of its own.
bool IsBlankText(std::string_view text);

}  // namespace bases
