// The player selection with a name.txt of 10 MB (800 000 names): the whole time from the show to
// a filled list, so that a huge file stays a wait of seconds, not minutes (the window is on
// screen at once and fills while the file is read); the time until the first names are on
// screen; and the save of such a list with one name added, which reads the file again to keep
// what others wrote meanwhile.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QListWidget>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/NameFile.h"
#include "platform/FormRegistry.h"
#include "screens/Form1.h"

namespace {

constexpr int kNames = 800000;

void WriteNames(const std::filesystem::path& path) {
    std::ofstream names(path, std::ios::binary | std::ios::trunc);
    for (int i = 0; i < kNames; ++i) {
        names << "\xC8\xE3\xF0\xEE\xEA" << i << "\r\n";  // "Игрок" and a number
    }
}

const std::filesystem::path& GameFolder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / "brivlo-bench-names";
        std::filesystem::create_directories(path / "base");
        WriteNames(path / "name.txt");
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

void BM_FirstNamesOnScreen(benchmark::State& state) {
    std::filesystem::current_path(GameFolder());
    for (auto _ : state) {
        QWidget* form = platform::forms::Show(QStringLiteral("Form1"));
        auto* list = form->findChild<QListWidget*>(QStringLiteral("List1"));
        while (list->count() == 0) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        state.PauseTiming();
        delete form;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstNamesOnScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveTenMegabytesOfNamesWithOneAdded(benchmark::State& state) {
    std::filesystem::current_path(GameFolder());
    std::vector<m1::NameLineKey> read;
    {
        m1::NameFileReader reader("name.txt");
        m1::NameLine line;
        while (reader.Next(line)) {
            read.push_back(line.key);
        }
    }
    std::vector<m1::ListedName> listed;
    for (uint64_t i = 0; i < read.size(); ++i) {
        listed.push_back({i, {}});
    }
    listed.push_back({m1::ListedName::kAdded, "Новый"});
    // 0: nobody else wrote the file; 1: another game put a name before all others meanwhile, so
    // that every line is looked up.
    const bool changedMeanwhile = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        WriteNames("name.txt");
        if (changedMeanwhile) {
            const std::string names = [] {
                std::ifstream in("name.txt", std::ios::binary);
                return std::string(std::istreambuf_iterator<char>(in), {});
            }();
            std::ofstream("name.txt", std::ios::binary | std::ios::trunc) << "First\r\n" << names;
        }
        state.ResumeTiming();
        if (m1::SaveNameList("name.txt", read, listed) != m1::NameSave::Saved) {
            state.SkipWithError("not saved");
        }
    }
    WriteNames("name.txt");
}
BENCHMARK(BM_SaveTenMegabytesOfNamesWithOneAdded)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
