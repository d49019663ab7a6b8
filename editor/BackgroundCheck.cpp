#include "editor/BackgroundCheck.h"

#include <mutex>

namespace editor {

std::optional<bool> FitMemo::Known(bool answer, const std::string& text) const {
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
    if ((answer ? unknownAnswers_ : unknownQuestions_).insert(text).second) {
        unknown.emplace_back(answer, text);
    }
    return true;
}

bool MeasuringFit::Look(bool answer, const std::string& text) {
    if (const std::optional<bool> known = memo_.Known(answer, text)) {
        return *known;
    }
    const bool fits = answer ? measure_.AnswerFits(text) : measure_.QuestionFits(text);
    memo_.Set(answer, text, fits);
    return fits;
}

CheckResult RunCheck(uint64_t serial, int base, const std::vector<bases::TierSnapshot>& tiers,
                     const FitMemo& memo) {
    MemoFit fit(memo);
    CheckResult result;
    result.serial = serial;
    result.base = base;
    result.problems = bases::CheckSnapshot(tiers, &fit);
    result.unmeasured = std::move(fit.unknown);
    return result;
}

}  // namespace editor
