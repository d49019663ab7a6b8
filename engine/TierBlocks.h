// The blocks of a tier file, read from the top one line at a time, in the two ways that matter.
// As its author laid them out: a line of question shape outside a block opens one, the four
// lines after it are its answers whatever they hold, and the line after those is its spare line
// unless it opens the next block. As the game plays them: for each number from 1 to the count,
// the first line of question shape with that number, wherever it stands, and the five lines
// after it (four answers and the extra line) whatever their shape. The two agree wherever an
// author's question line is the first with its number; where it is not, the game shows another
// question than the one written. The game's draw, the check before play, the authors' scan and
// their read of a base all read tier files through this.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/QuestionLine.h"

namespace m1 {

// The lines a question line needs after it: four answers and the extra line.
inline constexpr int32_t kLinesAfterQuestion = 5;

// The part a line plays in the author's layout.
enum class LineRole { Count, Question, Answer, Spare, Outside };

struct LaidOutLine {
    int32_t line = 0;  // 1-based, the count line first
    LineRole role = LineRole::Outside;
    bool questionShape = false;  // whatever its role
    int32_t shapeNumber = 0;     // when questionShape
    std::string_view rest;       // when questionShape: the text after the full stop
    int32_t blockNumber = 0;     // Question, Answer, Spare: the number of the block's question
    int32_t blockLine = 0;       // and its line
    int32_t slot = 0;            // Answer: 1 to 4
    // The first line of question shape with its number, from 1 to the count: the question the
    // game plays for that number, whatever role the author gave the line.
    bool playedQuestion = false;
};

// A block as the game plays it, while the lines after its question line come.
struct PlayedBlock {
    int32_t number = 0;
    int32_t line = 0;  // of its question line
};

// One question as the game plays it, gathered from its lines (TierBlocks::Take).
struct PlayedQuestion {
    int32_t number = 0;
    int32_t line = 0;                    // its question line; 0 until it has come
    std::string text;                    // UTF-8, the text after the full stop
    std::array<std::string, 4> answers;  // UTF-8, without the mark
    std::array<bool, 4> marked{};
    int32_t linesRead = 0;  // of the kLinesAfterQuestion after the question line

    bool Whole() const { return linesRead == kLinesAfterQuestion; }
    // The right answer as the game plays it, 0 to 3 (RightAnswer).
    int32_t Right() const { return RightAnswer(marked); }
};

class TierBlocks {
  public:
    // The next line of the file, the count line first; rest points into line. Inline: every
    // reader of tier files calls it for every line, the game's draw too.
    LaidOutLine Next(std::string_view line);

    // The count as the game reads the first line (0 before it), and whether it is one from 1
    // to kMostQuestions; with any other count no line is a played question.
    int32_t Count() const { return count_; }
    bool CountIsPlayable() const { return count_ >= 1 && count_ <= kMostQuestions; }

    // The played blocks that the line last given belongs to, oldest first: the ones it is one of
    // the lines after (LinesRead 1 to kLinesAfterQuestion), and the one it opens (LinesRead 0).
    // After the last line of the file, those with fewer than kLinesAfterQuestion are cut short.
    std::span<const PlayedBlock> Open() const { return {open_.data(), openCount_}; }
    int32_t LinesRead(const PlayedBlock& block) const { return lines_ - block.line; }

    // For each number from 0 to the count, the line of the question the game plays for it,
    // 0 while none has come (and for 0); empty when the count is not playable.
    const std::vector<int32_t>& PlayedLines() const { return playedLines_; }

    // Adds the line last given to Next to the played question of q.number when it is one of
    // its lines: its question line, an answer or the extra line.
    void Take(std::string_view line, const LaidOutLine& laid, PlayedQuestion& q) const;

    // The draw's way through the file after the count line: the next line, taken only for the
    // played question of q.number (from 1 to the count), without the author's layout or the
    // other numbers' blocks, so that "ask" does no more for a line than find whether it is that
    // question's. True once q is whole, when the draw reads no further.
    bool Follow(std::string_view line, PlayedQuestion& q);

  private:
    void ReadCount(std::string_view line);
    static void TakeQuestionLine(int32_t line, std::string_view rest, PlayedQuestion& q);
    static void TakeAnswer(std::string_view line, int32_t slot, PlayedQuestion& q);

    int32_t lines_ = 0;
    int32_t count_ = 0;
    std::vector<int32_t> playedLines_;
    // A played block is open for the five lines after its question line, so at most six are:
    // five and the one the current line opens.
    std::array<PlayedBlock, kLinesAfterQuestion + 1> open_{};
    size_t openCount_ = 0;
    // The author's layout.
    bool inBlock_ = false;
    int32_t blockNumber_ = 0;
    int32_t blockLine_ = 0;
    int32_t answersRead_ = 0;
};

inline LaidOutLine TierBlocks::Next(std::string_view line) {
    LaidOutLine laid;
    laid.line = ++lines_;
    if (lines_ == 1) {
        ReadCount(line);
        laid.role = LineRole::Count;
        return laid;
    }
    // A played block whose five lines have all come closes.
    if (openCount_ > 0 && lines_ - open_[0].line > kLinesAfterQuestion) {
        for (size_t i = 1; i < openCount_; ++i) {
            open_[i - 1] = open_[i];
        }
        --openCount_;
    }
    laid.questionShape = ParseQuestionLine(line, laid.shapeNumber, laid.rest);
    if (laid.questionShape && laid.shapeNumber >= 1 &&
        static_cast<size_t>(laid.shapeNumber) < playedLines_.size()) {
        int32_t& played = playedLines_[static_cast<size_t>(laid.shapeNumber)];
        if (played == 0) {
            played = lines_;
            laid.playedQuestion = true;
            open_[openCount_++] = {laid.shapeNumber, lines_};
        }
    }
    if (inBlock_ && answersRead_ < 4) {
        laid.role = LineRole::Answer;
        laid.slot = ++answersRead_;
    } else if (inBlock_ && !laid.questionShape) {
        laid.role = LineRole::Spare;
        inBlock_ = false;
    } else if (laid.questionShape) {
        laid.role = LineRole::Question;
        inBlock_ = true;
        blockNumber_ = laid.shapeNumber;
        blockLine_ = lines_;
        answersRead_ = 0;
    } else {
        return laid;  // outside every block
    }
    laid.blockNumber = blockNumber_;
    laid.blockLine = blockLine_;
    return laid;
}

inline void TierBlocks::Take(std::string_view line, const LaidOutLine& laid,
                             PlayedQuestion& q) const {
    if (q.line == 0) {
        if (laid.playedQuestion && laid.shapeNumber == q.number) {
            TakeQuestionLine(laid.line, laid.rest, q);
        }
        return;
    }
    const int32_t after = laid.line - q.line;
    if (after <= q.linesRead || after > kLinesAfterQuestion) {
        return;
    }
    if (after <= 4) {
        TakeAnswer(line, after, q);
    }
    q.linesRead = after;
}

inline bool TierBlocks::Follow(std::string_view line, PlayedQuestion& q) {
    ++lines_;
    if (q.line == 0) {
        // The first line of question shape with the number is the one the game plays.
        int32_t number = 0;
        std::string_view rest;
        if (ParseQuestionLine(line, number, rest) && number == q.number) {
            TakeQuestionLine(lines_, rest, q);
        }
        return false;
    }
    const int32_t after = lines_ - q.line;
    if (after <= 4) {
        TakeAnswer(line, after, q);
    }
    q.linesRead = after;
    return q.Whole();
}

}  // namespace m1
