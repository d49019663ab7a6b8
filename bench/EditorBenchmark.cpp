// The editor on a big base (three tier files of 32 767 questions): how long opening takes until
// the window takes keys, beside reading the same files (their bytes, and the documents made of
// them with no window); how long until the problems are all there; how long a keystroke takes
// from the key to the field painted, with all the window's thread does for it, right after
// opening and once the base has settled; the longest the window's thread is held up while
// typing and after it (the check begun, the recovery file); and how much memory 100 edits add
// to what opening took.
//
// build/bench/editor_bench [edits [--display]] — offscreen, or on the display with --display;
// the edits default to 100.
#include <malloc.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string_view>

#include "authoring/FileBytes.h"
#include "bases/BaseLibrary.h"
#include "bench/OrdinaryTierFile.h"
#include "editor/EditorDialogs.h"
#include "editor/EditorWindow.h"

namespace {

constexpr int kQuestions = 32767;

class QuietDialogs : public editor::EditorDialogs {
  public:
    editor::UnsavedChoice AskUnsaved(QWidget*) override { return editor::UnsavedChoice::Discard; }
    bool AskSaveFirst(QWidget*, const QString&) override { return false; }
    std::optional<QString> AskBaseName(QWidget*) override { return std::nullopt; }
    std::optional<QString> AskNewBaseName(QWidget*, const QString&) override {
        return std::nullopt;
    }
    std::optional<int> AskChoice(QWidget*, const QString&, const QString&,
                                 const QStringList&) override {
        return std::nullopt;
    }
    std::optional<editor::ImportRequest> AskImport(QWidget*, const QString&) override {
        return std::nullopt;
    }
    std::optional<editor::ExportRequest> AskExport(QWidget*, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> AskFolderOrFile(QWidget*, bool) override { return std::nullopt; }
    std::optional<QString> AskSaveAsPlace(QWidget*, bool) override { return std::nullopt; }
    void Tell(QWidget*, const QString&, const QString&, bool) override {}
    QStringList RecentPlaces() override { return {}; }
    void SetRecentPlaces(const QStringList&) override {}
};

double HeapMb() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

// Runs the event loop for ms; the longest the window spent on one round of events.
double LongestStallMs(int ms) {
    QElapsedTimer whole;
    whole.start();
    double longest = 0;
    while (whole.elapsed() < ms) {
        QElapsedTimer round;
        round.start();
        QApplication::processEvents(QEventLoop::AllEvents);
        longest = std::max(longest, static_cast<double>(round.nsecsElapsed()) / 1e6);
    }
    return longest;
}

// Runs the event loop until the window has nothing left to do; the ms it took.
double UntilSettledMs(const editor::EditorWindow& window) {
    QElapsedTimer timer;
    timer.start();
    while (!window.Settled() && timer.elapsed() < 120000) {
        QApplication::processEvents(QEventLoop::AllEvents);
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Types one letter into the widget and returns how long until every event it caused (the
// field's repaint among them) has been handled.
double KeystrokeMs(QWidget* widget, QChar letter) {
    QElapsedTimer timer;
    timer.start();
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
    QApplication::sendEvent(widget, &press);
    QApplication::processEvents(QEventLoop::AllEvents);
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || std::string_view(argv[2]) != "--display") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    QApplication app(argc, argv);
    const int edits = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;

    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    std::filesystem::create_directories(folder / "base");
    for (int tier = 1; tier <= 3; ++tier) {
        bench::WriteOrdinaryTierFile(folder / "base" / ("big" + std::to_string(tier) + ".txt"),
                                     kQuestions, tier * kQuestions);
    }
    {
        // One question of the first tier with two answers marked, so that the check has an
        // error to show.
        const std::filesystem::path first = folder / "base" / "big1.txt";
        std::string bytes = authoring::ReadFileBytes(first.string()).ValueOr(std::string());
        const size_t answer = bytes.find("\r\n\xCE\xF2\xE2\xE5\xF2 \xEE\xE4\xE8\xED\r\n");
        if (answer != std::string::npos) {
            bytes.insert(answer + 2, ">");
        }
        std::ofstream(first, std::ios::binary | std::ios::trunc) << bytes;
        // And the first question of the second tier the same as that of the first, so that
        // the check has a repeated question to place.
        const std::filesystem::path second = folder / "base" / "big2.txt";
        bytes = authoring::ReadFileBytes(second.string()).ValueOr(std::string());
        const size_t number = bytes.find(std::to_string(1 + 2 * kQuestions));
        if (number != std::string::npos) {
            bytes.replace(number, std::to_string(1 + 2 * kQuestions).size(),
                          std::to_string(1 + kQuestions));
        }
        std::ofstream(second, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::ofstream(folder / "base" / "list.txt", std::ios::binary)
        << "Big|big1.txt:big2.txt:big3.txt\r\n";
    const std::string listPath = (folder / "base" / "list.txt").string();

    // The floors: the bytes of the same files, and the documents made of them, no window.
    double bytesMs = 1e9;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        size_t total = 0;
        for (int tier = 1; tier <= 3; ++tier) {
            const std::string path =
                (folder / "base" / ("big" + std::to_string(tier) + ".txt")).string();
            total += authoring::ReadFileBytes(path).ValueOr(std::string()).size();
        }
        bytesMs = std::min(bytesMs, static_cast<double>(timer.nsecsElapsed()) / 1e6);
        if (total == 0) {
            return 1;
        }
    }
    double plainMs = 1e9;
    for (int round = 0; round < 3; ++round) {
        malloc_trim(0);  // as before the opening below: the memory comes from the system anew
        QElapsedTimer timer;
        timer.start();
        const auto library = bases::BaseLibrary::OpenList(listPath);
        plainMs = std::min(plainMs, static_cast<double>(timer.nsecsElapsed()) / 1e6);
        if (!library) {
            std::fprintf(stderr, "cannot read the base: %s\n", library.ProblemText().c_str());
            return 1;
        }
    }
    malloc_trim(0);
    const double heapBefore = HeapMb();

    QuietDialogs dialogs;
    editor::EditorWindow window(dialogs);
    window.show();
    QApplication::processEvents();
    QElapsedTimer opening;
    opening.start();
    if (!window.OpenPath(QString::fromStdString(folder.string()))) {
        std::fprintf(stderr, "the editor cannot open the base\n");
        return 1;
    }
    QApplication::processEvents(QEventLoop::AllEvents);
    const double openMs = static_cast<double>(opening.nsecsElapsed()) / 1e6;
    // A key at once, into a question in the middle of the second tier, while the rest of
    // opening's work goes on between events.
    constexpr int kMiddle = kQuestions / 2;
    window.Choose({0, 1, kMiddle});
    QApplication::processEvents();
    QLineEdit* field = window.Pane()->Edit(editor::Field::Question);
    field->setFocus();
    field->end(false);
    const double firstKeyMs = KeystrokeMs(field, QChar(u'ж'));
    double openingStall = 0;
    double firstProblemMs = 0;
    QElapsedTimer untilSettled;
    untilSettled.start();
    while (!window.Settled() && untilSettled.elapsed() < 120000) {
        openingStall = std::max(openingStall, LongestStallMs(5));
        if (firstProblemMs == 0 && !window.Problems().empty()) {
            firstProblemMs = static_cast<double>(opening.nsecsElapsed()) / 1e6;
        }
    }
    const double settledMs = static_cast<double>(opening.nsecsElapsed()) / 1e6;
    const size_t problemsShown = window.Problems().size();
    malloc_trim(0);
    const double heapOpen = HeapMb() - heapBefore;
    const double residentOpen = ResidentMb();

    // 21 letters into one question, 100 ms apart as a quick typist's, then a pause.
    double keyLongest = 0;
    double keyTotal = 0;
    double stallLongest = 0;
    for (int k = 0; k < 21; ++k) {
        const double key = KeystrokeMs(field, QChar(u'а' + k));
        keyLongest = std::max(keyLongest, key);
        keyTotal += key;
        stallLongest = std::max(stallLongest, LongestStallMs(100));
    }
    stallLongest = std::max(stallLongest, LongestStallMs(3000));
    const double typedSettleMs = UntilSettledMs(window);

    // Edits each of its own: one letter in a question of each tier in turn.
    for (int k = 0; k < edits; ++k) {
        window.Choose({0, k % 3, 1 + k * 97 % (kQuestions - 1)});
        QApplication::processEvents();
        QLineEdit* edit = window.Pane()->Edit(editor::Field::Answer2);
        edit->setFocus();
        KeystrokeMs(edit, QChar(u'я'));
    }
    LongestStallMs(3000);
    UntilSettledMs(window);
    malloc_trim(0);
    const double heapEdited = HeapMb() - heapBefore;

    std::printf("read of the 3 files' bytes:                 %8.1f ms\n", bytesMs);
    std::printf("plain read of the 3 files into documents:   %8.1f ms (no window)\n", plainMs);
    std::printf("opening, until the window takes events:     %8.1f ms (%.2f x the plain read)\n",
                openMs, openMs / plainMs);
    std::printf("a key at once after opening, to painted:    %8.1f ms\n", firstKeyMs);
    std::printf("the first problems shown, from the opening: %8.1f ms\n", firstProblemMs);
    std::printf(
        "every problem shown, from the opening:      %8.1f ms (%zu problems; the window\n"
        "  held up at most %.1f ms meanwhile)\n",
        settledMs, problemsShown, openingStall);
    std::printf("keystroke until handled and painted: longest of 21 %.1f ms, mean %.1f ms\n",
                keyLongest, keyTotal / 21);
    std::printf("longest the window was held up while typing and after: %8.1f ms\n", stallLongest);
    std::printf("problems of the typed text shown, after the pause:     %8.1f ms more\n",
                typedSettleMs);
    std::printf("heap after opening: %8.1f MB (resident %.1f MB)\n", heapOpen, residentOpen);
    std::printf("heap after %d more edits: %8.1f MB (%.2f x; resident %.1f MB)\n", edits,
                heapEdited, heapEdited / heapOpen, ResidentMb());
    std::printf("undo steps: %d\n", window.UndoStack().count());
    return 0;
}
