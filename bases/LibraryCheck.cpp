#include "bases/LibraryCheck.h"

namespace bases {

std::vector<PlacedProblem> CheckLibraryBase(const BaseLibrary& library, size_t base,
                                            authoring::TextFit* fit) {
    std::vector<PlacedProblem> placed;
    const LibraryBase& checked = library.Bases().at(base);
    // One index for the base, so that a question repeated in another tier shows.
    authoring::QuestionIndex seen;
    for (size_t tier = 0; tier < checked.tiers.size(); ++tier) {
        const std::string& path = checked.tiers[tier];
        const TierDocument& document = library.Document(path);
        if (document.Size() == 0 && document.Bytes().empty()) {
            // A tier not yet begun: the base is being written, but cannot be played yet.
            placed.push_back({tier,
                              std::nullopt,
                              {path, 1, authoring::Severity::Warning,
                               "в уровне " + std::to_string(tier + 1) +
                                   " пока нет вопросов: игра не даст выбрать базу, пока их нет"}});
            continue;
        }
        authoring::CheckReport report;
        authoring::CheckTierBytesForAuthor(path, document.Bytes(), fit, seen, report);
        const std::vector<QuestionLines> layout = document.Layout();
        for (authoring::AuthorProblem& problem : report.problems) {
            const std::optional<size_t> question = QuestionAt(layout, problem.line);
            placed.push_back({tier, question, std::move(problem)});
        }
    }
    return placed;
}

}  // namespace bases
