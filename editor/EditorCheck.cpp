// The problems' check away from the window's thread, and the work put off until the window has
// nothing else to do: a big base opens and takes keys at once, its problems come a moment later.
#include <QElapsedTimer>
#include <memory>

#include "editor/EditorWindow.h"

namespace editor {
namespace {

constexpr int kSliceMs = 8;                    // the longest the window is kept from its events
constexpr size_t kQuestionsPutTogether = 500;  // at a time, ahead of a file's first change

}  // namespace

void EditorWindow::CheckNow() {
    checkTimer_.stop();
    ++checkSerial_;  // a check still running shows nothing
    problems_.clear();
    problemTwins_.clear();
    if (library_ && place_.base >= 0) {
        MeasuringFit fit(fitMemo_, fit_);
        CheckResult result =
            RunCheck(checkSerial_, place_.base,
                     bases::SnapshotOfBase(*library_, static_cast<size_t>(place_.base)), fit);
        problems_ = std::move(result.problems);
        problemTwins_ = std::move(result.twins);
    }
    ShowProblems();
    UpdateActions();
}

void EditorWindow::StartCheck() {
    checkTimer_.stop();
    if (!library_ || place_.base < 0) {
        problems_.clear();
        problemTwins_.clear();
        ShowProblems();
        return;
    }
    if (checkRunning_) {
        checkWanted_ = true;
        return;
    }
    const uint64_t serial = ++checkSerial_;
    const int base = place_.base;
    auto tiers = std::make_shared<const std::vector<bases::TierSnapshot>>(
        bases::SnapshotOfBase(*library_, static_cast<size_t>(base)));
    checkRunning_ = true;
    checkPool_.start([this, serial, base, tiers] {
        MemoFit fit(fitMemo_);
        auto result = std::make_shared<CheckResult>(RunCheck(serial, base, *tiers, fit));
        result->unmeasured = std::move(fit.unknown);
        QMetaObject::invokeMethod(
            this, [this, result] { CheckDone(std::move(*result)); }, Qt::QueuedConnection);
    });
}

void EditorWindow::CheckDone(CheckResult result) {
    checkRunning_ = false;
    if (!result.unmeasured.empty()) {
        toMeasure_.insert(toMeasure_.end(), std::make_move_iterator(result.unmeasured.begin()),
                          std::make_move_iterator(result.unmeasured.end()));
        aheadTimer_.start();
    }
    // Of the base as it is now, or of one that has changed since: then it is not shown.
    if (result.serial == checkSerial_ && result.base == place_.base) {
        problems_ = std::move(result.problems);
        problemTwins_ = std::move(result.twins);
        ShowProblems();
        UpdateActions();
    }
    if (checkWanted_) {
        checkWanted_ = false;
        StartCheck();
    }
}

void EditorWindow::PlanWorkAhead() {
    toRenderAhead_.clear();
    if (library_) {
        for (const bases::LibraryBase& base : library_->Bases()) {
            toRenderAhead_.insert(toRenderAhead_.end(), base.tiers.begin(), base.tiers.end());
        }
        if (const std::string* path = CurrentPath()) {
            toRenderAhead_.push_back(*path);  // taken from the back: the chosen tier first
        }
    }
    aheadTimer_.start();
}

void EditorWindow::WorkAhead() {
    QElapsedTimer slice;
    slice.start();
    MeasuringFit fit(fitMemo_, fit_);
    while (slice.elapsed() < kSliceMs) {
        // The bytes first: the first key typed into a file waits for them.
        if (!toRenderAhead_.empty()) {
            const std::string& path = toRenderAhead_.back();
            if (!library_ || !library_->HasDocument(path) ||
                library_->Document(path).RenderAhead(kQuestionsPutTogether)) {
                toRenderAhead_.pop_back();
            }
            continue;
        }
        if (!toMeasure_.empty()) {
            const auto [answer, text] = std::move(toMeasure_.back());
            toMeasure_.pop_back();
            if (!fit.Look(answer, text)) {
                misfitMeasured_ = true;
            }
            continue;
        }
        // What the check counted as fitting and does not fit is shown by a check again.
        if (misfitMeasured_) {
            misfitMeasured_ = false;
            StartCheck();
        }
        aheadTimer_.stop();
        return;
    }
}

bool EditorWindow::Settled() const {
    return !checkRunning_ && !checkWanted_ && !checkTimer_.isActive() && !aheadTimer_.isActive() &&
           toMeasure_.empty() && !misfitMeasured_ && !recoveryTimer_.isActive() &&
           recovery_.Written();
}

}  // namespace editor
