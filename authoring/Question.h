// The questions of a base as its authors handle them: texts in UTF-8, the right answer by its
// place, the tier when the source says it. The importers make these from other formats, the
// exporters write them out, and the base writer puts them into the game's tier files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace authoring {

struct Question {
    int32_t tier = 0;  // 1 to 3; 0 when the source does not say
    std::string text;
    std::array<std::string, 4> answers;
    int32_t right = 0;  // the place of the right answer, 0 to 3
    int32_t line = 0;   // the source line the question starts on, 1-based; 0 when unknown
};

// Something an author should hear about a source: a question skipped, a text changed.
struct SourceNote {
    int32_t line;        // 1-based; 0 for the source as a whole
    std::string text;    // in Russian, without the file's name
    bool error = false;  // the source cannot be read as it stands: nothing of it is imported
};

struct ImportResult {
    std::vector<Question> questions;
    std::vector<SourceNote> notes;
};

// The same question: the same text, the same right answer and the same wrong ones, in any order
// (the game shuffles the answers anyway). The tier and the source line do not count.
bool SameQuestion(const Question& a, const Question& b);

// The bytes of a source file as UTF-8: a byte order mark dropped, valid UTF-8 kept as it is,
// anything else read as Windows-1251 (the code page Russian spreadsheets save in).
std::string SourceText(std::string_view bytes);

}  // namespace authoring
