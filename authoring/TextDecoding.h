// Small text decoders the importers share: a source file's bytes as valid text, a code point to
// UTF-8, broken UTF-8 made whole, base64 and percent-encoded texts as the trivia API sends them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/Question.h"

namespace authoring {

// U+FFFD, put in place of whatever cannot be read as a character.
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Appends code point cp as UTF-8; surrogates and values past U+10FFFF become U+FFFD.
void AppendUtf8(std::string& out, uint32_t cp);

// text with every byte that is not part of a well-formed UTF-8 sequence replaced by U+FFFD.
// replaced (when given) is set to whether anything was replaced.
std::string RepairUtf8(std::string_view text, bool* replaced = nullptr);

// A source file's bytes as the readers take them: always valid UTF-8, with a note at each line
// where something had to be replaced.
// - A UTF-16 byte order mark (FF FE little-endian, FE FF big-endian, as Windows Notepad and
//   spreadsheets save "Unicode" text) makes the file UTF-16; a lone surrogate or a last odd byte
//   becomes U+FFFD.
// - Otherwise a UTF-8 byte order mark is dropped, and the file is UTF-8 when its well-formed
//   multi-byte sequences outnumber the bytes that are not (a Windows-1251 Cyrillic text forms
//   almost none): each stray byte becomes U+FFFD. Else it is Windows-1251, whose one unassigned
//   byte 0x98 becomes U+FFFD.
// - NUL and the other control characters but tab and the line ends become blanks (a vertical tab
//   or a form feed too): the game would show them as boxes.
// Lines end as SplitLines ends them, so the notes name the lines the readers count.
struct DecodedSource {
    std::string text;
    std::vector<SourceNote> notes;  // in the order of their lines
};
DecodedSource DecodeSource(std::string_view bytes);

// Standard base64 (A-Z a-z 0-9 + /, "=" padding). strict: the length must be a multiple of
// four with the padding in place; otherwise the padding may be left out. Anything else in the
// text, or bits left over in the last character, gives nothing.
std::optional<std::string> DecodeBase64(std::string_view text, bool strict);

// %XX sequences as bytes and "+" as a blank (the legacy form of URL encoding; RFC 3986 encoding
// never leaves a bare "+"). A "%" without two hex digits after it stays as it is.
std::string DecodePercent(std::string_view text);

// Whether text holds at least one %XX sequence.
bool HasPercentSequence(std::string_view text);

}  // namespace authoring
