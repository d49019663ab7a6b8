/*
 * Runs the library check over a snapshot of a base's tiers and pairs each repeated question with
 * another place where the same text stands. The check asks the TextFit it is handed whether texts
 * fit: MemoFit answers from the shared memo and collects what the memo lacks, while MeasuringFit
 * measures such a text at once and records it. FitMemo is the state shared between threads, so its
 * maps are touched only under its mutex.
 */
#include "editor/BackgroundCheck.h"

#include <algorithm>
#include <mutex>
#include <string_view>

#include "authoring/TierScan.h"

namespace editor {
namespace {

// How the author's check begins its warning of a question the base has already.
constexpr std::string_view kRepeatedQuestion = "тот же вопрос уже есть";

// The question of a layout (in the order of its lines) that a line belongs to.
std::optional<size_t> QuestionOfLine(const std::vector<bases::QuestionLines>& layout,
                                     int32_t line) {
    const auto after = std::upper_bound(
        layout.begin(), layout.end(), line,
        [](int32_t wanted, const bases::QuestionLines& q) { return wanted < q.first; });
    if (after == layout.begin() || line > std::prev(after)->last) {
        return std::nullopt;
    }
    return static_cast<size_t>(std::prev(after) - layout.begin());
}

// For each repeated question, the first other question of the base with the same text as the
// check compares them; the base's questions are read from the copies once, and only when a
// question repeats.
std::vector<std::optional<Place>> TwinsOf(const std::vector<bases::PlacedProblem>& problems,
                                          const std::vector<bases::TierSnapshot>& tiers, int base) {
    std::vector<std::optional<Place>> twins(problems.size());
    std::unordered_map<std::string, std::vector<Place>> places;
    std::vector<std::vector<std::string>> texts(tiers.size());  // of each question
    for (size_t i = 0; i < problems.size(); ++i) {
        const bases::PlacedProblem& placed = problems[i];
        // Other problems keep an empty twin, so the result stays parallel to problems, index for
        // index.
        if (!placed.question || placed.tier >= tiers.size() ||
            !placed.problem.text.starts_with(kRepeatedQuestion)) {
            continue;
        }
        if (places.empty()) {
            for (size_t t = 0; t < tiers.size(); ++t) {
                texts[t].resize(tiers[t].layout.size());
                for (const authoring::ScannedQuestion& q :
                     authoring::ScanTierBytes(tiers[t].bytes).questions) {
                    if (const auto at = QuestionOfLine(tiers[t].layout, q.line)) {
                        texts[t][*at] = authoring::ComparableText(q.text);
                        places[texts[t][*at]].push_back(
                            Place{base, static_cast<int>(t), static_cast<int>(*at)});
                    }
                }
            }
        }
        const std::vector<std::string>& ofTier = texts[placed.tier];
        if (*placed.question >= ofTier.size()) {
            continue;
        }
        const Place own{base, static_cast<int>(placed.tier), static_cast<int>(*placed.question)};
        // Places were added tier by tier, so the first one that is not the question itself is
        // taken. If a text stands in tiers 0 and 2, each of the two gets the other as its twin.
        for (const Place& other : places[ofTier[*placed.question]]) {
            if (!(other == own)) {
                twins[i] = other;
                break;
            }
        }
    }
    return twins;
}

}  // namespace

std::optional<bool> FitMemo::Known(bool answer, const std::string& text) const {
    // Readers may hold the lock together; the answer is copied out before it is released.
    const std::shared_lock lock(mutex_);
    const auto& known = answer ? answers_ : questions_;
    const auto found = known.find(text);
    return found == known.end() ? std::nullopt : std::optional<bool>(found->second);
}

void FitMemo::Set(bool answer, const std::string& text, bool fits) {
    const std::unique_lock lock(mutex_);
    (answer ? answers_ : questions_)[text] = fits;
}

bool MemoFit::Look(bool answer, const std::string& text) {
    if (const std::optional<bool> known = memo_.Known(answer, text)) {
        return *known;
    }
    // The sets let each unknown text into the list once, however often the check asks. Answers and
    // questions are kept apart, because the same text is measured differently in each role.
    if ((answer ? unknownAnswers_ : unknownQuestions_).insert(text).second) {
        unknown.emplace_back(answer, text);
    }
    return true;
}

bool MeasuringFit::Look(bool answer, const std::string& text) {
    if (const std::optional<bool> known = memo_.Known(answer, text)) {
        return *known;
    }
    // The memo's lock is not held while measuring, so checks on other threads can go on reading.
    const bool fits = answer ? measure_.AnswerFits(text) : measure_.QuestionFits(text);
    memo_.Set(answer, text, fits);
    return fits;
}

CheckResult RunCheck(uint64_t serial, int base, const std::vector<bases::TierSnapshot>& tiers,
                     authoring::TextFit& fit) {
    CheckResult result;
    result.serial = serial;
    result.base = base;
    result.problems = bases::CheckSnapshot(tiers, &fit);
    // The twins are matched to the problems by index, so the problems must be complete first.
    result.twins = TwinsOf(result.problems, tiers, base);
    return result;
}

}  // namespace editor
