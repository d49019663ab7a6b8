// The questions of a tier file as the game plays them: for each number from 1 to the count,
// the first line of question shape with that number and the four lines after it.
#pragma once

#include <cstdint>
#include <string>

#include "authoring/Question.h"

namespace authoring {

// Questions in number order, each with the given tier and its question line; a number the game
// could not play is left out with a note.
ImportResult ReadPlayableQuestions(const std::string& nativePath, int32_t tier);

}  // namespace authoring
