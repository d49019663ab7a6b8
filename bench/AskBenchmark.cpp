// "ask" on a base of 32767 questions beside a plain line-by-line read of the same file.
// "ask" scans from the top to the drawn question, half the file on average, so its time
// should be a small part of one plain read of the whole file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/OrdinaryTierFile.h"
#include "engine/m1.h"

namespace {

const std::filesystem::path& GameFolder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / "brivlo-bench";
        std::filesystem::create_directories(path / "base");
        bench::WriteOrdinaryTierFile(path / "base" / "big.txt", 32767);
        return path;
    }();
    return folder;
}

void PrepareGame() {
    std::filesystem::current_path(GameFolder());
    m1::Players = {m1::PlayerRec{}, m1::PlayerRec{"A", 0, 3, 0}, m1::PlayerRec{"B", 0, 3, 0}};
    m1::PlayerCount = 2;
    m1::CurPlayer = 1;
    m1::CurQuestion = 1;
    m1::GameRules = {1, 2, 3, 0};
    m1::BaseFiles = {"big.txt", "big.txt", "big.txt"};
    m1::CreateQuest();
}

void BM_Ask(benchmark::State& state) {
    PrepareGame();
    for (auto _ : state) {
        benchmark::DoNotOptimize(m1::SendCommand("ask", ""));
    }
}
BENCHMARK(BM_Ask)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PlainGetlineReadOfWholeFile(benchmark::State& state) {
    PrepareGame();
    for (auto _ : state) {
        std::ifstream in("base/big.txt", std::ios::binary);
        std::string line;
        size_t lines = 0;
        while (std::getline(in, line)) {
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_PlainGetlineReadOfWholeFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
