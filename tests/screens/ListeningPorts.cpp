/*
 * Finds the ports by matching the inodes of the sockets behind this process's open descriptors
 * with the listening rows of the kernel's TCP tables.
 */
#include "tests/screens/ListeningPorts.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace servertest {

std::vector<int> ListeningPortsOfThisProcess() {
    QSet<QString> inodes;
    // The socket links point at no real path, and QDir lists such broken links when asked for
    // System entries.
    const QStringList fds = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System);
    for (const QString& fd : fds) {
        char link[128] = {};
        const QByteArray path = QStringLiteral("/proc/self/fd/%1").arg(fd).toLocal8Bit();
        // readlink adds no terminator; the zeroed buffer, with one byte held back, supplies it.
        if (readlink(path.constData(), link, sizeof link - 1) > 0) {
            const QRegularExpressionMatch match =
                QRegularExpression(QStringLiteral("^socket:\\[(\\d+)\\]$"))
                    .match(QString::fromLatin1(link));
            if (match.hasMatch()) {
                inodes.insert(match.captured(1));
            }
        }
    }
    std::vector<int> ports;
    // These tables cover the whole network namespace, hence the inode check below; a port
    // listening in both is returned twice.
    for (const char* table : {"/proc/self/net/tcp", "/proc/self/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        file.readLine();  // the heading
        while (!file.atEnd()) {
            const QStringList columns =
                QString::fromLatin1(file.readLine()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // local address, state 0A (listening), inode in column 9
            if (columns.size() > 9 && columns[3] == QStringLiteral("0A") &&
                inodes.contains(columns[9])) {
                // The port is the hex after the last colon: 0100007F:1F90 gives 8080.
                ports.push_back(columns[1].section(QLatin1Char(':'), -1).toInt(nullptr, 16));
            }
        }
    }
    return ports;
}

}  // namespace servertest
