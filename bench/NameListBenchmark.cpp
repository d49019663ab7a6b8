// The player selection opening with a name.txt of 10 MB (800 000 names): the whole time from the
// show to a filled list, so that a huge file stays a wait of seconds, not minutes. The window is
// on screen at once and fills while the file is read; the time runs until the last name is in.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QListWidget>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/FormRegistry.h"
#include "screens/Form1.h"

namespace {

constexpr int kNames = 800000;

const std::filesystem::path& GameFolder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / "brivlo-bench-names";
        std::filesystem::create_directories(path / "base");
        std::ofstream names(path / "name.txt", std::ios::binary | std::ios::trunc);
        for (int i = 0; i < kNames; ++i) {
            names << "\xC8\xE3\xF0\xEE\xEA" << i << "\r\n";  // "Игрок" and a number
        }
        std::ofstream(path / "base" / "list.txt", std::ios::binary | std::ios::trunc)
            << "Base|a.txt:b.txt:c.txt\r\n";
        return path;
    }();
    return folder;
}

void BM_OpenSelectionWithTenMegabytesOfNames(benchmark::State& state) {
    std::filesystem::current_path(GameFolder());
    for (auto _ : state) {
        auto* form = static_cast<Form1*>(platform::forms::Show(QStringLiteral("Form1")));
        if (!form->NamesAreRead()) {
            QEventLoop filling;
            QObject::connect(form, &Form1::NamesRead, &filling, &QEventLoop::quit);
            filling.exec();
        }
        const int filled = form->findChild<QListWidget*>(QStringLiteral("List1"))->count();
        if (filled != kNames) {
            state.SkipWithError("the list is not filled");
        }
        state.PauseTiming();
        delete form;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenSelectionWithTenMegabytesOfNames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
