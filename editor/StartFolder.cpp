/*
 * Looks first for base/list.txt beside the program and, when it is there, prepares nothing.
 * Otherwise the user's folder is updated from the shipped one before its path is handed out.
 */
#include "editor/StartFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdlib>

#include "userfolder/UserFolder.h"

namespace editor {

StartFolder FindStartFolder() {
    const QDir own(QCoreApplication::applicationDirPath());
    if (QFileInfo(own.filePath(QStringLiteral("base/list.txt"))).isFile()) {
        return {own.path(), {}};
    }
    const QString shipped = QDir::cleanPath(own.filePath(QStringLiteral(BRIVLO_BIN_TO_BASE)));
    const std::string folder =
        launcher::UserGameFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    // With no place to write or nothing to copy from, both fields stay empty.
    if (folder.empty() || !QFileInfo(shipped).isDir()) {
        return {};
    }
    const launcher::FolderUpdate update = launcher::UpdateUserFolder(shipped.toStdString(), folder);
    QStringList notes;
    for (const std::string& note : update.notes) {
        notes << QString::fromStdString(note);
    }
    // The path is withheld, so a folder left half prepared is not opened; the reason becomes the
    // last note.
    if (!update.done) {
        notes << QString::fromStdString(update.done.ProblemText());
        return {{}, notes.join(QLatin1Char('\n'))};
    }
    return {QString::fromStdString(folder), notes.join(QLatin1Char('\n'))};
}

}  // namespace editor
