/*
 * Stores the count and decodes the lines that Take and Follow pick for a played question.
 */
#include "engine/TierBlocks.h"

#include "engine/NumberText.h"
#include "engine/TextEncoding.h"

namespace m1 {

void TierBlocks::ReadCount(std::string_view line) {
    count_ = LeadingWholeNumber(line);
    if (CountIsPlayable()) {
        // Indexed by question number: count 3 gives four zeros, entry 0 unused.
        playedLines_.assign(static_cast<size_t>(count_) + 1, 0);
    }
}

void TierBlocks::TakeQuestionLine(int32_t line, std::string_view rest, PlayedQuestion& q) {
    // Nonzero from here on, which ends the search in Take and Follow.
    q.line = line;
    q.text = DecodeGameLine(rest);
}

void TierBlocks::TakeAnswer(std::string_view line, int32_t slot, PlayedQuestion& q) {
    const AnswerLine answer = ReadAnswerLine(line);
    q.marked[static_cast<size_t>(slot) - 1] = answer.marked;
    q.answers[static_cast<size_t>(slot) - 1] = DecodeGameLine(answer.text);
}

}  // namespace m1
