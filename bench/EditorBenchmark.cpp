// The editor on a big base (three tier files of 32 767 questions): how long opening takes beside
// reading the same files into documents with no window, how long a keystroke in a field keeps
// the window from the next event (the problems' check and the recovery file included, which
// come a moment later), and how much memory 100 edits add to what opening took.
//
// build/bench/editor_bench [edits] — offscreen; the edits default to 100.
#include <malloc.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fstream>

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
    qputenv("QT_QPA_PLATFORM", "offscreen");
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
    std::ofstream(folder / "base" / "list.txt", std::ios::binary)
        << "Big|big1.txt:big2.txt:big3.txt\r\n";
    const std::string listPath = (folder / "base" / "list.txt").string();

    // The floor: the same files read into documents, no window.
    double plainMs = 1e9;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        std::string failure;
        const auto library = bases::BaseLibrary::OpenList(listPath, failure);
        plainMs = std::min(plainMs, static_cast<double>(timer.nsecsElapsed()) / 1e6);
        if (!library) {
            std::fprintf(stderr, "cannot read the base: %s\n", failure.c_str());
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
    LongestStallMs(1500);  // whatever opening left to run later
    malloc_trim(0);
    const double heapOpen = HeapMb() - heapBefore;
    const double residentOpen = ResidentMb();

    // 21 letters into one question, 100 ms apart as a quick typist's, then a pause.
    QLineEdit* field = window.Pane()->Edit(editor::Field::Question);
    field->setFocus();
    field->end(false);
    double keyLongest = 0;
    double stallLongest = 0;
    for (int k = 0; k < 21; ++k) {
        keyLongest = std::max(keyLongest, KeystrokeMs(field, QChar(u'а' + k)));
        stallLongest = std::max(stallLongest, LongestStallMs(100));
    }
    stallLongest = std::max(stallLongest, LongestStallMs(3000));

    // Edits each of its own: one letter in a question of each tier in turn.
    for (int k = 0; k < edits; ++k) {
        window.Choose({0, k % 3, 1 + k * 97 % (kQuestions - 1)});
        QApplication::processEvents();
        QLineEdit* edit = window.Pane()->Edit(editor::Field::Answer2);
        edit->setFocus();
        KeystrokeMs(edit, QChar(u'я'));
    }
    LongestStallMs(3000);
    malloc_trim(0);
    const double heapEdited = HeapMb() - heapBefore;

    std::printf("plain read of the 3 files (no window): %8.1f ms\n", plainMs);
    std::printf("opening, until the window takes events: %8.1f ms (%.2f x the plain read)\n",
                openMs, openMs / plainMs);
    std::printf("keystroke until handled and painted, longest of 21: %8.1f ms\n", keyLongest);
    std::printf("longest the window was held up while typing and after: %8.1f ms\n", stallLongest);
    std::printf("heap after opening: %8.1f MB (resident %.1f MB)\n", heapOpen, residentOpen);
    std::printf("heap after %d more edits: %8.1f MB (%.2f x; resident %.1f MB)\n", edits,
                heapEdited, heapEdited / heapOpen, ResidentMb());
    std::printf("undo steps: %d\n", window.UndoStack().count());
    return 0;
}
