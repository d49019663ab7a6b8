// The replies of SendCommand: fields joined by "|", the first one a tag. The engine builds them
// in this order and the game screen reads them by these names, so both sides agree in one place.
// Names in them are written by NameToField (engine/NameField.h) and read back by NameFromField.
#pragma once

#include <cstddef>
#include <string_view>

namespace m1::replies {

inline constexpr std::string_view kQuestionTag = "%vopr%";
inline constexpr std::string_view kAnswerTag = "%answer%";
inline constexpr std::string_view kRemovalTag = "%ubrat%";
inline constexpr std::string_view kWinnerTag = "%win%";

// Written in the place of a number that is not there (a wrong answer's points, no removal).
inline constexpr std::string_view kNone = "-";

inline constexpr size_t kTag = 0;

// "%vopr%": the question asked now.
namespace question {
inline constexpr size_t kPlayer = 1;       // the slot of the player who answers
inline constexpr size_t kText = 2;         // the question text
inline constexpr size_t kFirstAnswer = 3;  // answers 1..4 follow in fields 3..6
inline constexpr size_t kPoints = 7;       // what a right answer earns
inline constexpr size_t kNumber = 8;       // the question number, 1..15
inline constexpr size_t kRemovalsLeft = 9;
inline constexpr size_t kFieldCount = 10;
}  // namespace question

// "%answer%": the judgement of one answer.
namespace answer {
inline constexpr size_t kPointsEarned = 1;  // kNone when the answer was wrong
inline constexpr size_t kScore = 2;         // the answering player's score now
inline constexpr size_t kNextNumber = 3;    // the question number the next player gets
inline constexpr size_t kNextPlayer = 4;    // the next player's name, by NameToField
inline constexpr size_t kFieldCount = 5;
}  // namespace answer

// "%ubrat%": one wrong answer removed.
namespace removal {
inline constexpr size_t kRemoved = 1;  // the answer slot 1..4, or kNone when none are left
inline constexpr size_t kRemovalsLeft = 2;
inline constexpr size_t kFieldCount = 3;
}  // namespace removal

// "%win%": the end of the game.
namespace winner {
inline constexpr size_t kName = 1;  // by NameToField
inline constexpr size_t kScore = 2;
inline constexpr size_t kFieldCount = 3;
}  // namespace winner

}  // namespace m1::replies
