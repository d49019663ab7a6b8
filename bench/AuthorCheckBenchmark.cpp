// brivlo-base check of a 32767-question tier file beside its floor: the same file read line by
// line and every question and answer on it laid out once with QFontMetrics::boundingRect at the
// width and in the font the game shows it in. The check measures each text on the game's own
// controls, so it cannot go below laying each one out; it measures a text once however often
// the file repeats it, and should stay within 1.5 times the floor.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontMetrics>
#include <filesystem>
#include <fstream>
#include <string>

#include "authoring/AuthorCheck.h"
#include "bench/OrdinaryTierFile.h"
#include "engine/QuestionLine.h"
#include "engine/TextEncoding.h"
#include "look/GameScreenLayout.h"
#include "look/ScreenFit.h"
#include "platform/Twips.h"

namespace {

constexpr int kQuestions = 32767;

const std::string& TierFile() {
    static const std::string path = [] {
        const auto folder = std::filesystem::temp_directory_path() / "brivlo-bench-author-check";
        std::filesystem::create_directories(folder);
        bench::WriteOrdinaryTierFile(folder / "plain.txt", kQuestions);
        return (folder / "plain.txt").string();
    }();
    return path;
}

// What brivlo-base check does for one tier file, with the fit made afresh as each run of the
// program makes it.
void BM_AuthorCheck(benchmark::State& state) {
    for (auto _ : state) {
        gamescreen::ScreenFit fit;
        authoring::QuestionIndex seen;
        authoring::CheckReport report;
        authoring::CheckTierFileForAuthor(TierFile(), &fit, seen, report);
        benchmark::DoNotOptimize(report.problems.size());
    }
}
BENCHMARK(BM_AuthorCheck)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_LayoutEveryTextOnce(benchmark::State& state) {
    const QFontMetrics questionMetrics(gamescreen::QuestionFont());
    const QFontMetrics answerMetrics(gamescreen::AnswerFont());
    const QRect area = gamescreen::QuestionAreaTwips();
    const QRect questionArea(0, 0, platform::Px(area.width()), platform::Px(area.height()));
    const QRect answerArea(0, 0, platform::Px(gamescreen::kAnswerWidthTwips),
                           platform::Px(gamescreen::kAnswerHeightTwips));
    for (auto _ : state) {
        std::ifstream in(TierFile(), std::ios::binary);
        std::string line;
        int64_t height = 0;
        std::getline(in, line);  // the count
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (line.empty()) {
                continue;
            }
            int32_t number = 0;
            std::string_view rest;
            const bool question = m1::ParseQuestionLine(line, number, rest);
            const std::string_view text = question ? rest : m1::ReadAnswerLine(line).text;
            const QString shown = QString::fromStdString(m1::DecodeGameLine(text));
            height +=
                (question ? questionMetrics : answerMetrics)
                    .boundingRect(question ? questionArea : answerArea, Qt::TextWordWrap, shown)
                    .height();
        }
        benchmark::DoNotOptimize(height);
    }
}
BENCHMARK(BM_LayoutEveryTextOnce)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    // As brivlo-base measures: with Qt's widgets, never a display.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
