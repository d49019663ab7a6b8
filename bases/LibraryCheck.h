// The check of a base as it stands in the editor, saved or not: the bytes each of its tier files
// would be saved with go through the game's check and the author's, the same as brivlo-base
// check runs on the files, and every problem is placed on the question it is about.
#pragma once

#include <optional>
#include <vector>

#include "authoring/AuthorCheck.h"
#include "bases/BaseLibrary.h"

namespace bases {

struct PlacedProblem {
    size_t tier = 0;                   // the place of the file in the base's tiers
    std::optional<size_t> question;    // nothing for the file as a whole
    authoring::AuthorProblem problem;  // its file is the tier file's path
};

// A base's tier files as they stand, copied so that they can be checked on another thread while
// the editor goes on changing them.
struct TierSnapshot {
    std::string path;
    std::string bytes;
    std::vector<QuestionLines> layout;
    bool begun = true;  // false for a tier with no question and no line yet
};
std::vector<TierSnapshot> SnapshotOfBase(const BaseLibrary& library, size_t base);
// One index for the base, so that a question repeated in another tier shows; fit may be null
// (no measuring).
std::vector<PlacedProblem> CheckSnapshot(const std::vector<TierSnapshot>& tiers,
                                         authoring::TextFit* fit);

}  // namespace bases
