/*
 * Builds the platform's file name, then launches the first executable file found under it in two
 * folders.
 */
#include "platform/StartProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace platform {

bool StartProgramBeside(const QString& name) {
#ifdef Q_OS_WIN
    const QString fileName = name + QStringLiteral(".exe");
#else
    const QString fileName = name;
#endif
    for (const QString& folder : {QCoreApplication::applicationDirPath(), QDir::currentPath()}) {
        const QFileInfo program(QDir(folder).absoluteFilePath(fileName));
        if (program.isFile() && program.isExecutable()) {
            // The first match decides: if its start fails, the current folder is not tried.
            return QProcess::startDetached(program.absoluteFilePath(), {}, QDir::currentPath());
        }
    }
    return false;
}

}  // namespace platform
