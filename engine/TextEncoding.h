// How the game tells the two encodings of its text files apart. A line that is valid UTF-8 and
// holds a byte above 0x7F is UTF-8; every other line is Windows-1251 (its Cyrillic letters
// practically never form valid UTF-8). Lines are told apart one by one, so only the lines a
// reader keeps are ever looked at.
#pragma once

#include <string>
#include <string_view>

namespace m1 {

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The length of the well-formed UTF-8 sequence at the start of bytes (1 to 4), or 0 when there is
// none (a stray or cut byte, an overlong form, a surrogate, a value past U+10FFFF, no bytes).
size_t Utf8SequenceLength(std::string_view bytes);

// Whether bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// Whether any byte is above 0x7F, that is, whether the encoding of the text matters at all.
bool HasByteAbove7F(std::string_view bytes);

// Whether a reader takes the line for UTF-8 by the rule above; Windows-1251 bytes that do are
// not written as such, or they would read back as other letters.
bool ReadsAsUtf8(std::string_view line);

// A line of a game file as UTF-8, by the rule above.
std::string DecodeGameLine(std::string_view bytes);

}  // namespace m1
