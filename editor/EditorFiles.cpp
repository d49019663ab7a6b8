// Opening, saving, import and export, and leaving.
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListView>
#include <QStatusBar>

#include "authoring/Formats.h"
#include "authoring/TierRead.h"
#include "bases/BaseImport.h"
#include "bases/LeftoverSaves.h"
#include "editor/EditorWindow.h"
#include "editor/ImportReading.h"
#include "engine/SafeSave.h"

namespace editor {
namespace {

const QString kTitle = QStringLiteral("Редактор баз вопросов");

// The list of bases a folder means: a game folder's base/list.txt, or the folder's own.
QString ListOfFolder(const QString& folder) {
    const QDir dir(folder);
    if (QFileInfo(dir.filePath(QStringLiteral("base/list.txt"))).isFile()) {
        return dir.filePath(QStringLiteral("base/list.txt"));
    }
    // Given without a look at the disk; whether a list can be opened there is for OpenPath to find
    // out and tell.
    return dir.filePath(QStringLiteral("list.txt"));
}

}  // namespace

// Replaces the open library and all that belongs to it. The new one is opened into a local result
// first, so on failure the old library, place and undo stack stay as they were. It does not ask
// about unsaved edits: OpenFolder and OpenFile do that before calling.
bool EditorWindow::OpenPath(const QString& path) {
    const QFileInfo info(path);
    const bool folder = info.isDir();
    const QString target = folder ? ListOfFolder(path) : path;
    // A folder or a file named list.txt opens as a list of bases; another file opens alone, as one
    // tier.
    const bool list = folder || info.fileName() == QStringLiteral("list.txt");
    // Absolute, so that a recovery names the same files whatever folder the next editor
    // starts in.
    const QString absolute = QDir::cleanPath(QFileInfo(target).absoluteFilePath());
    m1::Result<bases::BaseLibrary> opened =
        list ? bases::BaseLibrary::OpenList(absolute.toStdString())
             : bases::BaseLibrary::OpenTierFile(absolute.toStdString());
    if (!opened) {
        dialogs_.Tell(this, kTitle,
                      QStringLiteral("Не удаётся открыть: %1")
                          .arg(QString::fromStdString(opened.ProblemText())),
                      true);
        return false;
    }
    // Must come before library_ is replaced, as it asks the old library. With changes still
    // unsaved there, the recovery is left in place.
    if (library_ && !library_->AnyChanged()) {
        recovery_.Remove();  // the edits of the base left were saved or dropped
    }
    library_ = *std::move(opened);
    openedPath_ = absolute;
    bases::RemoveLeftoverSaves(*library_);
    // The edits on the stack belong to the library just replaced and must not be undone into the
    // new one. The problems and the place go for the same reason, before Choose shows the new
    // library.
    undo_.clear();
    problems_.clear();
    place_ = {};
    FillTree();
    Choose({0, 0, 0});
    UpdateTitle();
    PlanWorkAhead();
    // Waits until the new library, its tree and an empty undo stack are in place.
    OfferRecovery();
    if (!library_->Notes().empty()) {
        QStringList notes;
        for (const std::string& note : library_->Notes()) {
            notes << QString::fromStdString(note);
        }
        dialogs_.Tell(this, kTitle, notes.join(QLatin1Char('\n')), false);
    }
    RememberRecent(openedPath_);
    QStringList readOnly;
    for (const bases::LibraryBase& base : library_->Bases()) {
        for (const std::string& tier : base.tiers) {
            if (library_->StateOf(tier) == bases::BaseLibrary::FileState::NotText) {
                // Keeps the name after the last slash. With no slash rfind gives npos, which plus
                // 1 wraps to 0, so the whole path is kept.
                readOnly << QString::fromStdString(tier.substr(tier.rfind('/') + 1));
            }
        }
    }
    if (readOnly.isEmpty()) {
        statusBar()->showMessage(QStringLiteral("Открыто: %1").arg(openedPath_), 5000);
    } else {
        // Given no time limit, unlike the plain message, so the list of read-only files stays
        // until another message replaces it.
        statusBar()->showMessage(QStringLiteral("Открыто: %1. Только для чтения, не текст: %2")
                                     .arg(openedPath_, readOnly.join(QStringLiteral(", "))));
    }
    return true;
}

void EditorWindow::OpenFolder() {
    // Asked before the dialog, because OpenPath puts another library in place of this one without
    // asking.
    if (!MayDropChanges()) {
        return;
    }
    if (const auto path = dialogs_.AskFolderOrFile(this, true)) {
        OpenPath(*path);
    }
}

void EditorWindow::OpenFile() {
    if (!MayDropChanges()) {
        return;
    }
    if (const auto path = dialogs_.AskFolderOrFile(this, false)) {
        OpenPath(*path);
    }
}

// False means the save was refused or did not wholly succeed, and MayDropChanges and
// SaveBeforeFileWork then stop what was to follow. With no library there is nothing to lose, so it
// is true.
bool EditorWindow::Save() {
    if (!library_) {
        return true;
    }
    // What another program wrote meanwhile is taken in or knowingly written over, never lost
    // unseen; a file in UTF-16 becomes UTF-8 only when the author agrees.
    if (!TakeDiskChanges() || !AgreeToUtf8()) {
        statusBar()->showMessage(QStringLiteral("Не сохранено"), 5000);
        return false;
    }
    // The result is held back until the window and the recovery are brought up to date, since a
    // failed save may still have written some files.
    const m1::Result<> saved = library_->Save();
    // What was saved shows as saved even when a later file failed.
    ShowEdit(place_);
    UpdateActions();
    KeepRecovery();      // gone once nothing is unsaved
    diskTimer_.start();  // the files saved are new files to watch
    if (!saved) {
        dialogs_.Tell(
            this, kTitle,
            QStringLiteral("Не всё сохранено: %1").arg(QString::fromStdString(saved.ProblemText())),
            true);
        return false;
    }
    statusBar()->showMessage(QStringLiteral("Сохранено"), 5000);
    return true;
}

void EditorWindow::SaveAction() {
    Save();
}

// True lets the caller replace the library: nothing is changed, the author saved with success, or
// chose to discard. A failed save counts as a refusal, so the edits stay open.
bool EditorWindow::MayDropChanges() {
    if (!library_ || !library_->AnyChanged()) {
        return true;
    }
    switch (dialogs_.AskUnsaved(this)) {
        case UnsavedChoice::Save:
            return Save();
        case UnsavedChoice::Discard:
            // The timer is stopped before the recovery is removed, so that it cannot fire
            // afterwards for edits the author gave up.
            recoveryTimer_.stop();
            recovery_.Remove();
            return true;
        case UnsavedChoice::Cancel:
            return false;
    }
    return false;
}

// Import and export work on the files and not on the open documents, so they go on only when
// nothing waits to be written or a save succeeded. Expects an open library.
bool EditorWindow::SaveBeforeFileWork(const QString& why) {
    if (!library_->AnyToWrite()) {
        return true;
    }
    return dialogs_.AskSaveFirst(this, why) && Save();
}

// Writes the files of the base straight to disk, then makes an edit of the result. The order
// matters: save, keep the documents as they are, import, read the files again, push. Each early
// return before ImportQuestions leaves the base's files without any imported question.
void EditorWindow::Import() {
    if (!CurrentPath() || !library_->HasList()) {
        return;
    }
    const bases::LibraryBase& base = library_->Bases()[static_cast<size_t>(place_.base)];
    const QString name = QString::fromStdString(base.name);
    const std::optional<ImportRequest> request = dialogs_.AskImport(this, name);
    if (!request ||
        !SaveBeforeFileWork(QStringLiteral("Импорт пишет в сохранённые файлы базы. Сохранить "
                                           "изменения и продолжить?"))) {
        return;
    }
    // One tier that is not text stops the whole import, before a source is read or a file written.
    for (const std::string& path : base.tiers) {
        if (library_->StateOf(path) == bases::BaseLibrary::FileState::NotText) {
            dialogs_.Tell(
                this, kTitle,
                QStringLiteral("Импорт не пишет в %1: %2")
                    .arg(QString::fromStdString(path),
                         QString::fromStdString(bases::FormWord(bases::TextForm::NotText))),
                true);
            return;
        }
    }
    // Read as the dialog's preview and brivlo-base import read them; every note is told.
    const bases::ImportSources sources = ReadForImport(*request);
    if (const QString why = WhyNothingImports(sources); !why.isEmpty()) {
        dialogs_.Tell(this, kTitle, why, true);
        return;
    }
    QStringList notes;
    for (const bases::ImportMessage& note : sources.notes) {
        notes << ImportNoteLine(note);
    }
    // The documents before the import, taken after the save and before the files are written. The
    // after side stays empty until the files are read again.
    std::vector<FileChange> changes;
    for (const std::string& path : base.tiers) {
        changes.push_back({path, library_->Document(path), {}});
    }
    const bases::ImportOutcome outcome =
        bases::ImportQuestions(library_->Folder(), base.name, sources.questions);
    for (const bases::ImportMessage& message : outcome.messages) {
        notes << ImportNoteLine(message);
    }
    // On failure no edit is pushed and the files are not read again. The problem is put above the
    // notes gathered so far.
    if (!outcome.done) {
        notes.prepend(QString::fromStdString(outcome.done.ProblemText()));
        dialogs_.Tell(this, kTitle, notes.join(QLatin1Char('\n')), true);
        return;
    }
    // The files the import has just written; one that cannot be read back keeps its document
    // and is offered again as changed by another program.
    const m1::Result<> reread = library_->Reload(base.tiers);
    for (FileChange& change : changes) {
        change.after = library_->Document(change.path);
    }
    // The import as an edit: undone, the base is as before it, to be saved again.
    auto* edit =
        new LibraryEdit(QStringLiteral("импорт"), *this, std::move(changes), place_, place_);
    // Pushed directly, not through PushEdit: the tiers were checked above, and the documents it
    // applies are those the library already holds after Reload.
    undo_.push(edit);
    notes.prepend(
        QStringLiteral("Добавлено вопросов: уровень 1 — %1, уровень 2 — %2, уровень 3 — %3.")
            .arg(outcome.added[0])
            .arg(outcome.added[1])
            .arg(outcome.added[2]));
    if (!reread) {
        // Prepended last, so it stands above the counts, which stand above the notes.
        notes.prepend(QStringLiteral("Редактор не смог перечитать записанное: %1")
                          .arg(QString::fromStdString(reread.ProblemText())));
    }
    dialogs_.Tell(this, kTitle, notes.join(QLatin1Char('\n')), !reread);
}

void EditorWindow::Export() {
    if (!CurrentPath() || !library_->HasList()) {
        return;
    }
    const bases::LibraryBase& base = library_->Bases()[static_cast<size_t>(place_.base)];
    const std::optional<ExportRequest> request =
        dialogs_.AskExport(this, QString::fromStdString(base.name));
    if (!request ||
        !SaveBeforeFileWork(QStringLiteral("Экспорт читает базу так, как её прочтёт игра, из "
                                           "сохранённых файлов. Сохранить изменения?"))) {
        return;
    }
    // The format is looked up by the name from the dialog; an unknown one ends the export with no
    // file written.
    const authoring::ExportFormat* format =
        authoring::FindExportFormat(request->format.toStdString());
    if (!format) {
        return;
    }
    std::vector<authoring::TierFileNote> notes;  // the check shows the same, and more
    // Reads the tier files from disk, which is why the save above comes first. The count told at
    // the end is of the questions this returns, not of those in the open documents.
    const std::vector<authoring::Question> questions =
        authoring::ReadPlayableBase(base.tiers, request->tier, notes);
    if (!m1::ReplaceFileSafely(request->file.toStdString(), format->write(questions))) {
        dialogs_.Tell(this, kTitle, request->file + QStringLiteral(": не удаётся записать файл"),
                      true);
        return;
    }
    statusBar()->showMessage(
        QStringLiteral("Выгружено вопросов: %1 в %2").arg(questions.size()).arg(request->file),
        8000);
}

void EditorWindow::About() {
    dialogs_.Tell(this, QStringLiteral("О редакторе"),
                  QStringLiteral("Редактор баз вопросов игры «Знатокус .ЗЕТ».\n\n"
                                 "Проверяет вопросы по мере набора теми же правилами, что и "
                                 "brivlo-base check, и показывает их так, как их покажет "
                                 "игра."),
                  false);
}

// Takes the Delete key only when the event is for the list, so in a text field the key still
// deletes letters. Returning true ends the handling of the key there.
bool EditorWindow::eventFilter(QObject* watched, QEvent* event) {
    // The type must be tested before the cast, as only a key event may be read as a QKeyEvent.
    if (watched == list_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        DeleteQuestion();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace editor
