// «Сохранить как…»: the bases as they stand in the editor, saved or not, written to another
// place, where the editor then goes on. The files at the old place stay as they were saved.
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>

#include <cerrno>
#include <filesystem>

#include "editor/EditorWindow.h"
#include "engine/BaseFolderLock.h"
#include "engine/Result.h"
#include "engine/SafeSave.h"
#include "engine/SaveFailure.h"

namespace editor {
namespace {

const QString kSaveAsTitle = QStringLiteral("Сохранить как");

// Writes bytes to path, making its folders.
m1::Result<> WriteFile(const std::string& path, const std::string& bytes) {
    // A failure to make the folders is not reported here: the write after it then fails and gives
    // the message.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    // Cleared first, so that the text below does not tell of an error left over from an earlier
    // call.
    errno = 0;
    if (!m1::ReplaceFileSafely(path, bytes)) {
        return m1::Problem{path +
                           ": не удаётся записать файл: " + m1::SaveFailureText(path, errno)};
    }
    return {};
}

}  // namespace

// Saves either a lone file or, where there is a list, a whole folder of bases. On each failure it
// tells the user and returns before OpenPath, so the editor stays with the old place.
void EditorWindow::SaveAs() {
    if (!library_) {
        return;
    }
    const bool list = library_->HasList();
    const std::optional<QString> chosen = dialogs_.AskSaveAsPlace(this, list);
    if (!chosen || chosen->isEmpty()) {
        return;
    }
    const QString place = QDir::cleanPath(*chosen);
    if (!list) {
        // Without a list the first tier of the first base is the file to save. There must be one:
        // UpdateActions keeps the action disabled while there are no bases.
        const std::string& path = library_->Bases().front().tiers.front();
        const std::string target = place.toStdString();
        // Compared as files, not as text, so another spelling of the same path still counts as an
        // ordinary save.
        if (QFileInfo(place) == QFileInfo(QString::fromStdString(path))) {
            Save();
            return;
        }
        if (const m1::Result<> written = WriteFile(target, library_->Document(path).Bytes());
            !written) {
            dialogs_.Tell(this, kSaveAsTitle, QString::fromStdString(written.ProblemText()), true);
            return;
        }
        OpenPath(place);
        return;
    }

    const QString listTarget = QDir(place).filePath(QStringLiteral("list.txt"));
    // Must come before the test for an existing list, which would otherwise refuse the folder the
    // bases are already in.
    if (QFileInfo(listTarget) == QFileInfo(QString::fromStdString(library_->ListPath()))) {
        Save();
        return;
    }
    if (QFileInfo::exists(listTarget)) {
        dialogs_.Tell(this, kSaveAsTitle,
                      QStringLiteral("В папке %1 уже есть список баз (list.txt): выберите "
                                     "пустую папку или папку без баз")
                          .arg(place),
                      true);
        return;
    }
    const std::string folder = place.toStdString();
    std::error_code ignored;
    // The chosen folder may not exist yet, so it is made before its lock is asked for.
    std::filesystem::create_directories(folder, ignored);
    // Kept in a local variable to the end of the method, so it outlives the writing of all the
    // files.
    const m1::FileLock lock = m1::LockBaseFolder(folder);
    if (!lock.Held()) {
        dialogs_.Tell(this, kSaveAsTitle, QString::fromStdString(m1::BaseBusyText(folder)), true);
        return;
    }
    // Each tier file at its place under the list, as the list names it.
    const std::string& from = library_->Folder();
    for (const bases::LibraryBase& base : library_->Bases()) {
        for (const std::string& path : base.tiers) {
            // With from "q/" and path "q/a/1.txt" this gives "a/1.txt", so the subfolders are kept
            // in the new place.
            const std::string relative = path.starts_with(from) ? path.substr(from.size()) : path;
            if (const m1::Result<> written =
                    WriteFile(folder + "/" + relative, library_->Document(path).Bytes());
                !written) {
                dialogs_.Tell(this, kSaveAsTitle, QString::fromStdString(written.ProblemText()),
                              true);
                return;
            }
        }
    }
    // The list goes last: if a tier fails to be written, the folder has no list.txt yet, and a
    // second try there is not refused.
    if (const m1::Result<> written = WriteFile(listTarget.toStdString(), library_->List().bytes);
        !written) {
        dialogs_.Tell(this, kSaveAsTitle, QString::fromStdString(written.ProblemText()), true);
        return;
    }
    OpenPath(listTarget);
    statusBar()->showMessage(QStringLiteral("Базы сохранены в %1").arg(place), 8000);
}

}  // namespace editor
