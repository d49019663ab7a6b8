// The files on the disk: what the tree says of each, files that cannot be edited, files another
// program wrote while they were open, and the recovery of edits not saved.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <set>

#include <unistd.h>

#include "editor/EditorWindow.h"

namespace editor {
namespace {

const QString kTitle = QStringLiteral("Редактор баз вопросов");
constexpr int kDiskSettleMs = 300;      // a writer's burst of changes is taken in once
constexpr int kRecoveryDelayMs = 2000;  // the recovery is at most this much older than the edits

QString Shown(const std::string& path) {
    return QDir::toNativeSeparators(QString::fromStdString(path));
}

}  // namespace

// With whole set the text stands on its own; otherwise it is a suffix starting with a dash, made
// to follow a name. A file read normally gives an empty string in both forms.
QString EditorWindow::FileWord(const std::string& path, bool whole) const {
    switch (library_->StateOf(path)) {
        case bases::BaseLibrary::FileState::Read:
            return {};
        case bases::BaseLibrary::FileState::Missing:
            return whole ? QStringLiteral("файла нет: сохранение создаст его")
                         : QStringLiteral(" — файла нет");
        case bases::BaseLibrary::FileState::Utf16:
            return whole ? QString::fromStdString(bases::FormWord(bases::TextForm::Utf16))
                         : QStringLiteral(" — UTF-16");
        case bases::BaseLibrary::FileState::NotText:
            return whole ? QString::fromStdString(bases::FormWord(bases::TextForm::NotText))
                         : QStringLiteral(" — не текст");
    }
    return {};
}

bool EditorWindow::EditsReadOnlyFile(const std::vector<FileChange>& changes) {
    // The search stops at the first file that cannot be edited, so at most one message is shown
    // for a set of changes.
    return std::any_of(changes.begin(), changes.end(),
                       [this](const FileChange& change) { return EditsReadOnlyFile(change.path); });
}

// Not a plain query: when it returns true, it has already put the reason in the status bar for 8
// seconds.
bool EditorWindow::EditsReadOnlyFile(const std::string& path) {
    if (library_->StateOf(path) != bases::BaseLibrary::FileState::NotText) {
        return false;
    }
    statusBar()->showMessage(
        QStringLiteral("%1: %2").arg(
            Shown(path), QString::fromStdString(bases::FormWord(bases::TextForm::NotText))),
        8000);
    return true;
}

void EditorWindow::ShowFileState() {
    const std::string* path = CurrentPath();
    const bool readOnly =
        path && library_->StateOf(*path) == bases::BaseLibrary::FileState::NotText;
    // The fields are set in both directions, so moving from a file that is not text to an ordinary
    // one makes them editable again. The answer buttons below are only ever disabled here, never
    // enabled.
    for (const Field field : {Field::Question, Field::Answer1, Field::Answer2, Field::Answer3,
                              Field::Answer4, Field::Extra}) {
        pane_->Edit(field)->setReadOnly(readOnly);
    }
    for (int place = 0; place < 4; ++place) {
        if (readOnly) {
            pane_->RightButton(place)->setEnabled(false);
        }
    }
    if (readOnly) {
        // Without a timeout the message stays until another one replaces it or it is cleared.
        statusBar()->showMessage(QStringLiteral("%1: %2").arg(
            Shown(*path), QString::fromStdString(bases::FormWord(bases::TextForm::NotText))));
    }
}

// Sets up the two single-shot timers and their connections; a second call would connect everything
// twice. Each signal from the watcher restarts the disk timer, so signals at 0, 100 and 250 ms
// lead to one look at the disk, at about 550 ms.
void EditorWindow::WatchFiles() {
    diskTimer_.setSingleShot(true);
    diskTimer_.setInterval(kDiskSettleMs);
    connect(&diskTimer_, &QTimer::timeout, this, [this] { TakeDiskChanges(); });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { diskTimer_.start(); });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { diskTimer_.start(); });
    recoveryTimer_.setSingleShot(true);
    recoveryTimer_.setInterval(kRecoveryDelayMs);
    connect(&recoveryTimer_, &QTimer::timeout, this, &EditorWindow::KeepRecovery);
}

// The watch follows the files as they are now: a file replaced by a rename is a new file.
static void WatchLibrary(QFileSystemWatcher& watcher, const bases::BaseLibrary& library) {
    QStringList paths;
    // Tiers often share a folder; the set keeps each folder once.
    std::set<QString> folders;
    const auto add = [&](const std::string& path) {
        const QString file = QString::fromStdString(path);
        if (QFileInfo::exists(file)) {
            paths << file;
        }
        // The folder is watched even when the file is missing, so that the file's appearance is
        // noticed.
        folders.insert(QFileInfo(file).absolutePath());
    };
    if (library.HasList()) {
        add(library.ListPath());
    }
    for (const bases::LibraryBase& base : library.Bases()) {
        for (const std::string& path : base.tiers) {
            add(path);
        }
    }
    for (const QString& folder : folders) {
        paths << folder;
    }
    // The old watches are dropped before the new ones are set, so files that left the library are
    // no longer followed. The checks for emptiness are there because Qt prints a warning when it
    // is given an empty list.
    if (!watcher.files().isEmpty()) {
        watcher.removePaths(watcher.files());
    }
    if (!watcher.directories().isEmpty()) {
        watcher.removePaths(watcher.directories());
    }
    if (!paths.isEmpty()) {
        watcher.addPaths(paths);
    }
}

// Takes in what other programs wrote, file by file, as edits that can be undone. False means that
// something stayed unsettled: the author put a decision off, or a file could not be read or kept.
// One such file does not stop the others from being handled.
bool EditorWindow::TakeDiskChanges() {
    // A dialog below can let the disk timer fire and call this again; the flag makes that inner
    // call return at once, so the same files are not asked about twice.
    if (!library_ || takingDiskChanges_) {
        return true;
    }
    const std::vector<std::string> changed = library_->ChangedOnDisk();
    if (changed.empty()) {
        WatchLibrary(watcher_, *library_);  // a save of its own, or a file touched
        return true;
    }
    takingDiskChanges_ = true;
    bool goOn = true;
    QStringList reloaded;
    for (const std::string& path : changed) {
        const bool list = library_->HasList() && path == library_->ListPath();
        // Only a file with unsaved edits needs a decision; any other is read again without asking.
        const bool own = list ? library_->ListChanged() : library_->FileChanged(path);
        if (own) {
            const int answer = dialogs_.AskButtons(
                this, kTitle,
                QStringLiteral("Файл %1 изменила другая программа, а в редакторе в нём есть "
                               "несохранённые правки.\n\nПеречитать файл с диска (ваши правки "
                               "останутся в истории отмены) или оставить вашу версию (при "
                               "сохранении она заменит сделанное другой программой)?")
                    .arg(Shown(path)),
                {QStringLiteral("Перечитать с диска"), QStringLiteral("Оставить мою версию"),
                 QStringLiteral("Решить позже")});
            if (answer == 1) {
                if (const m1::Result<> kept = library_->KeepOwn(path); !kept) {
                    dialogs_.Tell(this, kTitle, QString::fromStdString(kept.ProblemText()), true);
                    goOn = false;
                }
                continue;
            }
            // Escape gives the last button, 2, so closing the question also puts the decision off
            // and leaves the file as it is in the editor.
            if (answer != 0) {
                goOn = false;  // asked again at the next change or save
                continue;
            }
        }
        if (list) {
            const bases::ListState before = library_->List();
            const m1::Result<bases::ListState> after = library_->ReadListAgain();
            if (!after) {
                dialogs_.Tell(this, kTitle, QString::fromStdString(after.ProblemText()), true);
                goOn = false;
                continue;
            }
            auto* edit =
                new LibraryEdit(QStringLiteral("список баз с диска"), *this, {}, place_, place_);
            edit->SetListChange(before, *after);
            undo_.push(edit);
        } else {
            // The document is taken before Reload replaces it, since it is the side that undoing
            // returns to. The other side is filled in only after a successful read.
            FileChange change{path, library_->Document(path), {}};
            if (const m1::Result<> read = library_->Reload({path}); !read) {
                dialogs_.Tell(this, kTitle, QString::fromStdString(read.ProblemText()), true);
                goOn = false;
                continue;
            }
            change.after = library_->Document(path);
            undo_.push(new LibraryEdit(QStringLiteral("файл с диска"), *this, {std::move(change)},
                                       place_, place_));
        }
        reloaded << Shown(path);
    }
    if (!reloaded.isEmpty()) {
        statusBar()->showMessage(
            QStringLiteral("Перечитано с диска (изменено другой программой): %1")
                .arg(reloaded.join(QStringLiteral(", "))),
            10000);
    }
    // Done after the loop because a reread list may name other tier files, and a file replaced on
    // the disk needs a new watch.
    WatchLibrary(watcher_, *library_);
    ShowEdit(place_);
    UpdateActions();
    takingDiskChanges_ = false;
    return goOn;
}

// True when there is nothing to convert or the author agrees. Escape gives the last button, 1, and
// so counts as a refusal.
bool EditorWindow::AgreeToUtf8() {
    const std::vector<std::string> files = library_->Utf16ToWrite();
    if (files.empty()) {
        return true;
    }
    QStringList shown;
    for (const std::string& path : files) {
        shown << Shown(path);
    }
    return dialogs_.AskButtons(
               this, kTitle,
               QStringLiteral("Эти файлы записаны в UTF-16, которого игра не читает:\n%1\n\n"
                              "Сохранить их в UTF-8? Их текст не изменится.")
                   .arg(shown.join(QLatin1Char('\n'))),
               {QStringLiteral("Сохранить в UTF-8"), QStringLiteral("Отмена")}) == 0;
}

void EditorWindow::OnEditsChanged() {
    // Not put off by more typing, so that the recovery is at most this old; whether anything
    // is unsaved at all (which costs a look at every changed file) is told when it is written.
    if (library_ && !recoveryTimer_.isActive()) {
        // An edit at 0 s starts the timer and one at 1.5 s leaves it running, so the recovery is
        // written at 2 s, not at 3.5 s.
        recoveryTimer_.start();
    }
}

// A failed write is only reported; nothing here starts the timer again, so the next timed attempt
// comes with a later edit.
void EditorWindow::KeepRecovery() {
    if (library_ && !recovery_.Keep(*library_)) {
        statusBar()->showMessage(QStringLiteral("Не удаётся записать файл восстановления %1")
                                     .arg(QString::fromStdString(recovery_.File())),
                                 8000);
    }
}

// Offers the unsaved edits left by earlier runs, one leftover file at a time, and makes each
// accepted set a single edit that can be undone. The library must already be loaded, as it is used
// here without a check.
void EditorWindow::OfferRecovery() {
    // A write already due must not run while the author is being asked.
    recoveryTimer_.stop();
    std::vector<LeftoverRecovery> leftovers = recovery_.Open(openedPath_.toStdString());
    for (LeftoverRecovery& leftover : leftovers) {
        const RecoveredEdits& edits = leftover.edits;
        QStringList changedSince;
        for (const RecoveredFile& file : edits.files) {
            const std::string* disk = library_->OnDisk(file.path);
            // A file counts as changed if it has appeared or vanished since the edits were kept,
            // or if it is there with other bytes. One that was missing then and is missing now
            // does not count.
            if ((disk != nullptr) != file.onDisk || (disk && *disk != file.diskBytes)) {
                changedSince << Shown(file.path);
            }
        }
        // The recovery file's own modification time stands for the time of the last edits; it can
        // be a little later, since writing is delayed.
        const QDateTime when = QFileInfo(QString::fromStdString(leftover.file)).lastModified();
        QString text = QStringLiteral(
                           "Восстановить несохранённые правки?\n\nРедактор, открывший "
                           "%1, закрылся, не сохранив правки (последние — %2).")
                           .arg(QDir::toNativeSeparators(openedPath_),
                                when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
        if (!changedSince.isEmpty()) {
            text += QStringLiteral(
                        "\n\nС тех пор другая программа изменила: %1. Восстановленные "
                        "правки заменят её изменения, если их сохранить.")
                        .arg(changedSince.join(QStringLiteral(", ")));
        }
        const int answer = dialogs_.AskButtons(
            this, kTitle, text,
            {QStringLiteral("Восстановить"), QStringLiteral("Не восстанавливать")});
        if (answer == 0) {
            std::vector<FileChange> changes;
            std::set<std::string> recovered;
            for (const RecoveredFile& file : edits.files) {
                recovered.insert(file.path);
                // The edit needs a state to go back to, so a file the library does not hold yet is
                // read first. If that fails, an empty document serves as the state before.
                if (!library_->HasDocument(file.path)) {
                    (void)library_->Reload({file.path});  // a file it cannot read stays without
                }
                changes.push_back({file.path,
                                   library_->HasDocument(file.path) ? library_->Document(file.path)
                                                                    : bases::TierDocument(),
                                   bases::TierDocument::FromBytes(file.bytes)});
            }
            // The recovered list may name tiers that the current one does not. Each gets a
            // document, read from the disk or else empty, before the list goes into the edit.
            if (edits.list) {
                for (const bases::LibraryBase& base : edits.list->bases) {
                    for (const std::string& path : base.tiers) {
                        if (!library_->HasDocument(path) && !library_->Reload({path})) {
                            library_->SetDocument(path, {});
                        }
                    }
                }
            }
            auto* edit = new LibraryEdit(QStringLiteral("восстановление правок"), *this,
                                         std::move(changes), place_, place_);
            // The list change joins the same edit as the file changes, so one undo takes back the
            // whole recovery.
            if (edits.list) {
                edit->SetListChange(library_->List(), *edits.list);
            }
            undo_.push(edit);
        }
        // The leftover is removed whichever answer was given, so edits that were declined are not
        // offered again. This editor's own file is spared here and left to KeepRecovery below.
        if (leftover.file != recovery_.File()) {
            ::unlink(leftover.file.c_str());
        }
    }
    KeepRecovery();  // this editor's own file now holds what was taken back, or is gone
    // A recovered list can bring in other files and folders, so the watch is set anew.
    WatchLibrary(watcher_, *library_);
}

}  // namespace editor
