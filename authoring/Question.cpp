/*
 * Compares questions and answers, and merges the notes of reading a source. Two questions match by
 * exact text, with the wrong answers sorted first so that their order does not matter. The check
 * for identical answers is looser: it trims and lowercases them, and the pair it finds, counted
 * from 0, goes into a note that counts from 1.
 */
#include "authoring/Question.h"

#include <algorithm>

#include "authoring/SourceLines.h"
#include "authoring/TextDecoding.h"

namespace authoring {
namespace {

// Needs right to be 0 to 3; otherwise all four answers would pass the test and the last would be
// written past the array.
std::array<std::string, 3> WrongAnswers(const Question& q) {
    std::array<std::string, 3> wrong;
    size_t next = 0;
    for (int32_t i = 0; i < 4; ++i) {
        if (i != q.right) {
            wrong[next++] = q.answers[static_cast<size_t>(i)];
        }
    }
    std::sort(wrong.begin(), wrong.end());
    return wrong;
}

}  // namespace

bool SameQuestion(const Question& a, const Question& b) {
    return a.text == b.text &&
           a.answers[static_cast<size_t>(a.right)] == b.answers[static_cast<size_t>(b.right)] &&
           WrongAnswers(a) == WrongAnswers(b);
}

std::optional<std::pair<size_t, size_t>> IdenticalAnswers(
    const std::vector<std::string_view>& answers) {
    std::vector<std::string> seen;
    seen.reserve(answers.size());
    for (const std::string_view answer : answers) {
        seen.push_back(LowerCase(TrimBlanks(answer)));
        // Stops before the entry just added, so no answer matches itself. For "Да", "Нет", "да "
        // the result is {0, 2}.
        for (size_t earlier = 0; earlier + 1 < seen.size(); ++earlier) {
            if (seen[earlier] == seen.back()) {
                return std::pair{earlier, seen.size() - 1};
            }
        }
    }
    return std::nullopt;
}

std::string IdenticalAnswersText(const std::vector<std::string_view>& answers,
                                 std::pair<size_t, size_t> pair) {
    return "ответы " + std::to_string(pair.first + 1) + " и " + std::to_string(pair.second + 1) +
           " одинаковы (" + Quoted(ShortForNote(TrimBlanks(answers[pair.first]))) + ")";
}

std::string SourceText(std::string_view bytes) {
    return DecodeSource(bytes).text;
}

ImportResult WithSourceNotes(ImportResult read, std::vector<SourceNote> decodingNotes) {
    // Decoding notes go in first, so the stable sort keeps them ahead of the reader's at the same
    // place.
    decodingNotes.insert(decodingNotes.end(), std::make_move_iterator(read.notes.begin()),
                         std::make_move_iterator(read.notes.end()));
    std::stable_sort(decodingNotes.begin(), decodingNotes.end(),
                     [](const SourceNote& a, const SourceNote& b) {
                         return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    read.notes = std::move(decodingNotes);
    return read;
}

}  // namespace authoring
