// Arbitrary bytes as name.txt and base/list.txt, loaded by the real player selection (headless):
// opening it, ticking two names and closing it must give a refusal or the rules screen, never a
// crash, a hang or unbounded memory. The first byte says where the names end.
#include <unistd.h>

#include <QApplication>
#include <QListWidget>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/m1.h"
#include "platform/FormRegistry.h"
#include "platform/MessageBox.h"
#include "platform/ProgramEnd.h"

namespace {

struct Ended {};

void SetUpOnce() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_player_selection";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    const auto folder = std::filesystem::temp_directory_path() /
                        ("brivlo-fuzz-selection-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "base");
    std::filesystem::current_path(folder);
    // Tier files the fuzzed list can name.
    std::ofstream(folder / "base" / "a.txt", std::ios::binary)
        << "1\r\n1.Q\r\n>a\r\nb\r\nc\r\nd\r\n\r\n";
    platform::SetMessageBoxHandler(
        [](const platform::MessageBoxRequest&) { return platform::kMsgResultOk; });
    platform::SetEndProgramHandler([](int) { throw Ended{}; });
    platform::InstallEngineFatalStops();
}

void Write(const char* path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void CloseAll() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        widget->hide();
        widget->deleteLater();
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (SetUpOnce(), true);
    (void)ready;
    if (size == 0) {
        return 0;
    }
    const size_t split = std::min<size_t>(size - 1, size * data[0] / 255);
    Write("name.txt", data + 1, split);
    Write("base/list.txt", data + 1 + split, size - 1 - split);

    try {
        // Loaded, not shown: the files are read on loading, and no window needs to be drawn.
        platform::Form* form = platform::forms::Load(QStringLiteral("Form1"));
        auto* names = form->findChild<QListWidget*>(QStringLiteral("List1"));
        auto* bases = form->findChild<QListWidget*>(QStringLiteral("List2"));
        auto* files = form->findChild<QListWidget*>(QStringLiteral("List3"));
        if (bases->count() != files->count()) {
            __builtin_trap();  // an entry without its own file list
        }
        for (int i = 0; i < names->count() && i < 2; ++i) {
            names->item(i)->setCheckState(Qt::Checked);
        }
        const bool closed = platform::forms::Unload(form);
        if (closed && (m1::PlayerCount < 2 || m1::PlayerCount > 8 || m1::BaseFiles.size() < 3)) {
            __builtin_trap();  // handed over a game that cannot be played
        }
    } catch (const Ended&) {
    }
    CloseAll();
    return 0;
}
