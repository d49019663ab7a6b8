/*
 * Checks a base in two steps: SnapshotOfBase copies what the documents would save, and
 * CheckSnapshot runs the checks on those copies alone. Problems come out in tier order, with their
 * line numbers turned into question places through the layout copied along with the bytes.
 */
#include "bases/LibraryCheck.h"

namespace bases {
namespace {

void CheckTier(size_t tier, const std::string& path, const std::string& bytes, bool begun,
               const std::vector<QuestionLines>& layout, authoring::TextFit* fit,
               authoring::QuestionIndex& seen, std::vector<PlacedProblem>& placed) {
    if (!begun) {
        // A tier not yet begun: the base is being written, but cannot be played yet.
        placed.push_back({tier,
                          std::nullopt,
                          {path, 1, authoring::Severity::Warning,
                           "в уровне " + std::to_string(tier + 1) +
                               " пока нет вопросов: игра не даст выбрать базу, пока их нет"}});
        return;
    }
    authoring::CheckReport report;
    authoring::CheckTierBytesForAuthor(path, bytes, fit, seen, report);
    for (authoring::AuthorProblem& problem : report.problems) {
        // The line is looked up before the problem is moved into the result. A line outside the
        // questions, such as the count line, gives no question.
        const std::optional<size_t> question = QuestionAt(layout, problem.line);
        placed.push_back({tier, question, std::move(problem)});
    }
}

bool Begun(const TierDocument& document) {
    return document.Size() != 0 || !document.Bytes().empty();
}

}  // namespace

std::vector<TierSnapshot> SnapshotOfBase(const BaseLibrary& library, size_t base) {
    std::vector<TierSnapshot> tiers;
    for (const std::string& path : library.Bases().at(base).tiers) {
        // Bytes() and Layout() can fill the document's cache although they are const, so the
        // snapshot belongs on the thread that edits the document.
        const TierDocument& document = library.Document(path);
        tiers.push_back({path, document.Bytes(), document.Layout(), Begun(document)});
    }
    return tiers;
}

std::vector<PlacedProblem> CheckSnapshot(const std::vector<TierSnapshot>& tiers,
                                         authoring::TextFit* fit) {
    std::vector<PlacedProblem> placed;
    authoring::QuestionIndex seen;
    for (size_t tier = 0; tier < tiers.size(); ++tier) {
        const TierSnapshot& snapshot = tiers[tier];
        CheckTier(tier, snapshot.path, snapshot.bytes, snapshot.begun, snapshot.layout, fit, seen,
                  placed);
    }
    return placed;
}

}  // namespace bases
