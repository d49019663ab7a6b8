// Arbitrary bytes as a tier file, through the authors' tools: the author's check must finish
// with every problem on a line of the file; a file the game's check passes must read back as
// many playable questions as it declares; and whatever questions it gives, put into a new base
// by the import writer, must make files that both checks pass.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "authoring/AuthorCheck.h"
#include "authoring/TierRead.h"
#include "authoring/TierScan.h"
#include "bases/BaseImport.h"
#include "engine/BaseCheck.h"

namespace {

std::filesystem::path Folder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() /
                    ("brivlo-fuzz-author-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = (Folder() / "input.txt").string();
    std::ofstream(input, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    authoring::CheckReport report;
    authoring::QuestionIndex seen;
    authoring::CheckTierFileForAuthor(input, nullptr, seen, report);
    const authoring::TierScan scan = authoring::ScanTierFile(input);
    for (const authoring::AuthorProblem& problem : report.problems) {
        Require(problem.line >= 1 && problem.line <= scan.lines + 1);
    }

    const authoring::ImportResult playable = authoring::ReadPlayableQuestions(input, 1);
    if (m1::CheckTierFile(input).empty()) {
        Require(playable.notes.empty());
        Require(playable.questions.size() == static_cast<size_t>(scan.count));
    }

    const std::filesystem::path base = Folder() / "base";
    std::filesystem::remove_all(base);
    std::vector<bases::ImportedQuestion> imported;
    for (const authoring::Question& q : playable.questions) {
        imported.push_back({q, "input.txt"});
    }
    const bases::ImportOutcome outcome = bases::ImportQuestions(base.string(), "Проба", imported);
    // An import that adds no question writes nothing (and says why); any other one writes.
    int32_t added = 0;
    for (const int32_t count : outcome.added) {
        added += count;
    }
    Require(outcome.done.Ok() == (added > 0));
    Require(outcome.done || !outcome.done.ProblemText().empty());
    if (outcome.added[0] > 0) {
        Require(m1::CheckTierFile(outcome.tierPaths[0]).empty());
        authoring::CheckReport written;
        authoring::QuestionIndex writtenSeen;
        authoring::CheckTierFileForAuthor(outcome.tierPaths[0], nullptr, writtenSeen, written);
        Require(written.Errors() == 0);
        Require(authoring::ReadPlayableQuestions(outcome.tierPaths[0], 1).questions.size() ==
                static_cast<size_t>(outcome.added[0]));
    }
    return 0;
}
