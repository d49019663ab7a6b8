// Questions of different bases that ask the same thing in other words. Two questions are taken
// for one when their right answers meet — the same answer, or the one question names the other's
// answer as a whole name — and besides that they share a telling word: a name, a number or a
// word that few questions of the folder use. Each question naming the other's answer is enough
// on its own. Texts are compared word by word, by stems (see WordStems.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace authoring {

struct PlacedQuestion {
    std::string file;
    int32_t line = 0;  // of the question line
    size_t base = 0;   // the bases a question of another base is compared with
    std::string question;
    std::string rightAnswer;
};

struct SimilarQuestion {
    size_t later = 0;    // the index of the question the warning is on
    size_t earlier = 0;  // the index of the question it resembles, always less than later
    std::string why;     // in Russian, for the warning
};

// The pairs of questions of different bases that look alike, each pair once, in the order of
// their later question. The questions are indexed by their answers and their words, so a folder of
// thousands of questions is compared without comparing every pair.
std::vector<SimilarQuestion> FindSimilarAcrossBases(const std::vector<PlacedQuestion>& questions);

}  // namespace authoring
