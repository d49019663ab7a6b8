// The check of one question base file before it is played: everything that would stop a game
// on one of its questions or show one other than its author wrote, found in a single pass, each
// problem with its line number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// Reads the file at gamePath ("base\" + name) once, from the top, and returns its problems in
// the order of the file, missing question numbers last; an empty result means every question can be
// drawn and read in full.
std::vector<BaseProblem> CheckTierFile(std::string_view gamePath);

// The same check of a file's bytes held in memory (an editor's file before it is saved).
std::vector<BaseProblem> CheckTierBytes(std::string bytes);

}  // namespace m1
