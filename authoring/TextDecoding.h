// Small text decoders the importers share: a code point to UTF-8, broken UTF-8 made whole,
// base64 and percent-encoded texts as the trivia API sends them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace authoring {

// U+FFFD, put in place of whatever cannot be read as a character.
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Appends code point cp as UTF-8; surrogates and values past U+10FFFF become U+FFFD.
void AppendUtf8(std::string& out, uint32_t cp);

// text with every byte that is not part of a well-formed UTF-8 sequence replaced by U+FFFD.
// replaced (when given) is set to whether anything was replaced.
std::string RepairUtf8(std::string_view text, bool* replaced = nullptr);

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
