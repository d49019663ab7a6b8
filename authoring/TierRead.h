// The questions of a tier file as the game plays them: for each number from 1 to the count,
// the first line of question shape with that number and the four lines after it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "authoring/Question.h"

namespace authoring {

// Questions in number order, each with the given tier and its question line; a number the game
// could not play is left out with a note.
ImportResult ReadPlayableQuestions(const std::string& nativePath, int32_t tier);

struct TierFileNote {
    std::string file;
    SourceNote note;
};

// The questions of a base's tier files (tier 1 first), as above; onlyTier 1 to 3 reads that
// tier alone, 0 all of them. The notes name their files.
std::vector<Question> ReadPlayableBase(const std::vector<std::string>& tierPaths, int32_t onlyTier,
                                       std::vector<TierFileNote>& notes);

}  // namespace authoring
