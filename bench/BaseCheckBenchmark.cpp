// The check before play on a tier file of 32767 questions beside a plain line-by-line read of
// the same file: it runs on the chosen base's three files when «Далее» is pressed, so it must
// stay one pass, a small multiple of the read. The second file is the worst the check meets:
// every answer line has question shape and takes a number another block carries too.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/OrdinaryTierFile.h"
#include "engine/BaseCheck.h"

namespace {

constexpr int kQuestions = 32767;

std::filesystem::path Folder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / "brivlo-bench-check";
        std::filesystem::create_directories(path / "base");
        bench::WriteOrdinaryTierFile(path / "base" / "plain.txt", kQuestions);
        // Blocks of five question-shaped lines: one question, four answers that the game would
        // take for the questions they name, each named again by a later block.
        std::ofstream taken(path / "base" / "taken.txt", std::ios::binary | std::ios::trunc);
        taken << kQuestions << "\r\n";
        for (int k = 1; k <= kQuestions; ++k) {
            taken << k << ". \xC2\xEE\xEF\xF0\xEE\xF1?\r\n";
            for (int a = 1; a <= 4; ++a) {
                taken << (k + a - 1) % kQuestions + 1 << ". \xCE\xF2\xE2\xE5\xF2\r\n";
            }
            taken << "\r\n";
        }
        return path;
    }();
    return folder;
}

void BM_CheckTierFile(benchmark::State& state, const char* name) {
    std::filesystem::current_path(Folder());
    const std::string path = std::string("base\\") + name;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m1::CheckTierFile(path));
    }
}
BENCHMARK_CAPTURE(BM_CheckTierFile, plain, "plain.txt")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_CheckTierFile, every_answer_taken, "taken.txt")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void BM_PlainGetlineRead(benchmark::State& state, const char* name) {
    const std::filesystem::path path = Folder() / "base" / name;
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::string line;
        size_t lines = 0;
        while (std::getline(in, line)) {
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK_CAPTURE(BM_PlainGetlineRead, plain, "plain.txt")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_PlainGetlineRead, every_answer_taken, "taken.txt")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
