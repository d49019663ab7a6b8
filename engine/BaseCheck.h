// The check of one question base file before it is played: everything that would stop a game
// on one of its questions or show one other than its author wrote, found in a single pass, each
// problem with its line number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/QuestionLine.h"

namespace m1 {

enum class BaseProblemKind {
    CannotOpen,       // missing, unreadable, a folder, a FIFO or a device
    Empty,            // not even a count line
    BadCount,         // the count line is not a number from 1 to 32767
    MissingQuestion,  // a number from 1 to the count has no question line
    CutBlock,         // the file ends before four answers and the extra line
    LongLine,         // a line longer than the reader keeps: its end is lost
    ReadError,        // the system stopped the reading part way
    // Plays, but not as written:
    AnswerTakenForQuestion,  // an answer line is the first line of question shape with its number
    BlankAnswer,             // a blank button, taken for a removed answer (often a missing line)
    BlankQuestion,           // nothing after the full stop: the text stands on the next line
};

struct BaseProblem {
    BaseProblemKind kind;
    int32_t line;  // 1-based; 0 when the problem is the file as a whole
    std::string text;  // in Russian, without the file's name, e.g. "вопрос 37 обрывается — ..."
};

// The part a line plays in a tier file as its author laid it out, read from the top: a line of
// question shape outside a block opens one, the four lines after it are its answers whatever
// they hold, and the line after those is its spare line unless it opens the next block. The
// game reads the same blocks wherever an author's question line is the first with its number;
// where it is not, the game shows another question than the one written.
enum class LineRole { Count, Question, Answer, Spare, Outside };

struct LaidOutLine {
    LineRole role = LineRole::Outside;
    bool questionShape = false;  // whatever its role
    int32_t shapeNumber = 0;     // when questionShape
    std::string_view rest;       // when questionShape: the text after the full stop
    int32_t blockNumber = 0;     // Question, Answer, Spare: the number of the block's question
    int32_t blockLine = 0;       // and its line
    int32_t slot = 0;            // Answer: 1 to 4
};

class BlockLayout {
  public:
    // The next line of the file, the count line first; rest points into line. Inline: the
    // check and the authors' scan call it for every line of a file.
    LaidOutLine Next(std::string_view line);

  private:
    int32_t lines_ = 0;
    bool inBlock_ = false;
    int32_t blockNumber_ = 0;
    int32_t blockLine_ = 0;
    int32_t answersRead_ = 0;
};

inline LaidOutLine BlockLayout::Next(std::string_view line) {
    LaidOutLine laid;
    if (++lines_ == 1) {
        laid.role = LineRole::Count;
        return laid;
    }
    laid.questionShape = ParseQuestionLine(line, laid.shapeNumber, laid.rest);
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

// Reads the file at gamePath ("base\" + name) once, from the top, and returns its problems in
// the order of the file, missing question numbers last; an empty result means every question can be
// drawn and read in full.
std::vector<BaseProblem> CheckTierFile(std::string_view gamePath);

// The same check of a file's bytes held in memory (an editor's file before it is saved).
std::vector<BaseProblem> CheckTierBytes(std::string bytes);

}  // namespace m1
