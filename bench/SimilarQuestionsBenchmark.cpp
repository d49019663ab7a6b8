// The comparison of the bases of a folder for questions that look alike, on the shipped bases
// (about a thousand questions) and on folders that hold them several times over as further
// bases, where every question has its twins in all the others.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "authoring/BaseList.h"
#include "authoring/SimilarQuestions.h"
#include "authoring/TierRead.h"

namespace {

const std::vector<authoring::PlacedQuestion>& ShippedQuestions() {
    static const std::vector<authoring::PlacedQuestion> questions = [] {
        const std::string folder = BRIVLO_SOURCE_DIR "/base/";
        std::vector<authoring::PlacedQuestion> placed;
        const authoring::BaseListFile list = authoring::ReadBaseList(folder + "list.txt");
        for (size_t base = 0; base < list.entries.size(); ++base) {
            std::vector<std::string> paths;
            for (const std::string& file : list.entries[base].files) {
                paths.push_back(folder + file);
            }
            std::vector<authoring::TierFileNote> notes;
            for (const authoring::Question& q : authoring::ReadPlayableBase(paths, 0, notes)) {
                placed.push_back({paths[static_cast<size_t>(q.tier - 1)], q.line, base, q.text,
                                  q.answers[static_cast<size_t>(q.right)]});
            }
        }
        return placed;
    }();
    return questions;
}

void BM_FindSimilar(benchmark::State& state) {
    const std::vector<authoring::PlacedQuestion>& shipped = ShippedQuestions();
    std::vector<authoring::PlacedQuestion> questions;
    const auto copies = static_cast<size_t>(state.range(0));
    for (size_t copy = 0; copy < copies; ++copy) {
        for (authoring::PlacedQuestion q : shipped) {
            q.base += copy * 100;
            questions.push_back(std::move(q));
        }
    }
    size_t found = 0;
    for (auto _ : state) {
        found = authoring::FindSimilarAcrossBases(questions).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["questions"] = static_cast<double>(questions.size());
    state.counters["pairs"] = static_cast<double>(found);
}
BENCHMARK(BM_FindSimilar)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
