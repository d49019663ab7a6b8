// What the line-based importers share: a source text cut into numbered lines, blanks trimmed off
// the ends of a text, letters compared without their case, texts shortened and the count of
// answers said in Russian for notes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace authoring {

struct SourceLine {
    int32_t number;         // 1-based
    std::string_view text;  // without its line end
};

// LF, CR LF and a lone CR each end a line; a last line without an end counts when it is not empty.
std::vector<SourceLine> SplitLines(std::string_view text);

// Drops spaces, tabs, vertical tabs, form feeds, no-break spaces and zero-width no-break spaces
// from both ends.
std::string_view TrimBlanks(std::string_view text);

// Latin and Russian capitals made small; everything else kept as it is.
std::string LowerCase(std::string_view text);

// A text as notes quote it: «text».
std::string Quoted(const std::string& text);

// A text for a note: at most about 60 bytes of it, cut on a character boundary, with "…".
std::string ShortForNote(std::string_view text);

// "1 ответ", "3 ответа", "5 ответов", "21 ответ".
std::string AnswerCount(size_t count);

}  // namespace authoring
