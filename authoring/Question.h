// The questions of a base as its authors handle them: texts in UTF-8, the right answer by its
// place, the tier when the source says it. The importers make these from other formats, the
// exporters write them out, and the base writer puts them into the game's tier files.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace authoring {

struct Question {
    int32_t tier = 0;  // 1 to 3; 0 when the source does not say
    std::string text;
    std::array<std::string, 4> answers;
    int32_t right = 0;   // the place of the right answer, 0 to 3
    int32_t line = 0;    // the source line the question starts on, 1-based; 0 when unknown
    int32_t column = 0;  // the character of that line it starts at, 1-based; 0 when not told
};

// Something an author should hear about a source: a question skipped, a text changed.
struct SourceNote {
    int32_t line;        // 1-based; 0 for the source as a whole
    std::string text;    // in Russian, without the file's name
    int32_t column = 0;  // 1-based, in characters; 0 when the line says enough
    bool error = false;  // the source cannot be read as it stands: nothing of it is imported
};

struct ImportResult {
    std::vector<Question> questions;
    std::vector<SourceNote> notes;
};

// The same question: the same text, the same right answer and the same wrong ones, in any order
// (the game shuffles the answers anyway). The tier and the source line do not count.
bool SameQuestion(const Question& a, const Question& b);

// The first two answers (their places, 0-based) that look the same on the game's buttons: equal
// once the blanks at their ends are dropped and Latin and Russian letters are made small. The
// players cannot tell such buttons apart, and at most one of them is right.
std::optional<std::pair<size_t, size_t>> IdenticalAnswers(
    const std::vector<std::string_view>& answers);

// "ответы 1 и 3 одинаковы («Байкал»)", for a note about such a pair.
std::string IdenticalAnswersText(const std::vector<std::string_view>& answers,
                                 std::pair<size_t, size_t> pair);

// The bytes of a source file as valid UTF-8, decoded as DecodeSource does (UTF-16 by its byte
// order mark, UTF-8 with its stray bytes replaced, or Windows-1251, the code page Russian
// spreadsheets save in), without its notes.
std::string SourceText(std::string_view bytes);

// A reader's result with the notes of decoding its source added, all in the order of the source
// (by line, then column; notes at one place keep their order, the decoding's first).
ImportResult WithSourceNotes(ImportResult read, std::vector<SourceNote> decodingNotes);

}  // namespace authoring
