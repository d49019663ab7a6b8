// The game's files are 8-bit Windows-1251 text; in memory every text is UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace m1 {

// Every byte maps to one character; the one byte the code page leaves unassigned (0x98) is
// kept as U+0098 so that a file survives a read and a write unchanged.
std::string DecodeCp1251(std::string_view bytes);

// A character the code page cannot hold, or a malformed UTF-8 sequence, is written as "?".
std::string EncodeCp1251(std::string_view utf8);

// Whether EncodeCp1251 keeps every character of the well-formed UTF-8 text.
bool FitsCp1251(std::string_view utf8);

}  // namespace m1
