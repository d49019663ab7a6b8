// The problems' check of a base away from the window's thread: it runs on a copy of the base's
// files, so that the editor goes on while it runs. Whether a text fits the game screen is
// measured on the game's own controls, which live on the window's thread; the check takes what
// has been measured there so far, counts a text not yet measured as fitting, and hands such
// texts back to be measured.
#pragma once

#include <cstdint>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "authoring/AuthorCheck.h"
#include "bases/LibraryCheck.h"
#include "editor/Place.h"

namespace editor {

// What the window's thread has measured, read by checks on other threads.
class FitMemo {
  public:
    std::optional<bool> Known(bool answer, const std::string& text) const;
    void Set(bool answer, const std::string& text, bool fits);

  private:
    mutable std::shared_mutex mutex_;
    std::unordered_map<std::string, bool> answers_;
    std::unordered_map<std::string, bool> questions_;
};

// The memo's word on each text; a text it does not know fits, and is kept to be measured.
class MemoFit : public authoring::TextFit {
  public:
    explicit MemoFit(const FitMemo& memo) : memo_(memo) {}
    bool AnswerFits(const std::string& answer) override { return Look(true, answer); }
    bool QuestionFits(const std::string& question) override { return Look(false, question); }

    std::vector<std::pair<bool, std::string>> unknown;  // true for an answer

  private:
    bool Look(bool answer, const std::string& text);
    const FitMemo& memo_;
    std::unordered_set<std::string> unknownAnswers_;
    std::unordered_set<std::string> unknownQuestions_;
};

// On the window's thread: the memo's word, or the text measured now and kept in the memo.
class MeasuringFit : public authoring::TextFit {
  public:
    MeasuringFit(FitMemo& memo, authoring::TextFit& measure) : memo_(memo), measure_(measure) {}
    bool AnswerFits(const std::string& answer) override { return Look(true, answer); }
    bool QuestionFits(const std::string& question) override { return Look(false, question); }
    // Measures the text unless the memo knows it; whether it fits.
    bool Look(bool answer, const std::string& text);

  private:
    FitMemo& memo_;
    authoring::TextFit& measure_;
};

struct CheckResult {
    uint64_t serial = 0;  // which check it is: the window shows only the latest one's
    int base = -1;
    std::vector<bases::PlacedProblem> problems;
    // For each problem, the other question of the base a repeated question repeats, or nothing.
    std::vector<std::optional<Place>> twins;
    std::vector<std::pair<bool, std::string>> unmeasured;  // texts counted as fitting
};

// The check of the tiers of base, with the other question of each repeated one found.
CheckResult RunCheck(uint64_t serial, int base, const std::vector<bases::TierSnapshot>& tiers,
                     authoring::TextFit& fit);

}  // namespace editor
