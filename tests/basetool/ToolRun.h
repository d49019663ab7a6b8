// brivlo-base run as a process: its exit status and what it printed, with bytes for its
// standard input.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

struct ToolRun {
    int status = -1;  // -1 when it crashed or did not end in time
    QString out;
    QString err;
};

inline ToolRun RunBaseTool(const QStringList& args, const QByteArray& input = QByteArray(),
                           const QString& folder = QString()) {
    QProcess tool;
    if (!folder.isEmpty()) {
        tool.setWorkingDirectory(folder);
    }
    tool.start(QStringLiteral(BRIVLO_BASE_TOOL), args);
    ToolRun run;
    if (!tool.waitForStarted(30000)) {
        return run;
    }
    tool.write(input);
    tool.closeWriteChannel();
    if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit) {
        tool.kill();
        tool.waitForFinished(10000);
        return run;
    }
    run.status = tool.exitCode();
    run.out = QString::fromUtf8(tool.readAllStandardOutput());
    run.err = QString::fromUtf8(tool.readAllStandardError());
    return run;
}

}  // namespace testsupport
