/*
 * Plays a phone by logging each incoming text message in arrival order and answering questions
 * from that log. Nothing is removed from it: waiting only moves a position kept per message type,
 * so waits for different types do not consume each other's messages. Connect comes first, since it
 * attaches the handlers that fill the log.
 */
#include "tests/screens/PhoneClient.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include "tests/screens/GameScreenFixture.h"

namespace servertest {

// Call once per client: a second call would attach the handlers again and log each message twice.
// They are attached before the wait runs events, so a message arriving along with the connection
// is kept.
bool PhoneClient::Connect(quint16 port) {
    QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& text) {
        // Text that is not a JSON object is logged as an empty object, whose type reads as an
        // empty string.
        received_.push_back(QJsonDocument::fromJson(text.toUtf8()).object());
    });
    QObject::connect(&socket_, &QWebSocket::disconnected, [this] { closed_ = true; });
    socket_.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port)));
    return gamescreen::WaitUntil(
        [this] { return socket_.state() == QAbstractSocket::ConnectedState; });
}

void PhoneClient::Send(const QJsonObject& message) {
    socket_.sendTextMessage(
        QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    // Writes what the socket can take now, without waiting for the event loop.
    socket_.flush();
}

bool PhoneClient::TakeSeat(const QString& code, int seat) {
    Send({{"t", "hello"}, {"v", 1}, {"code", code}});
    if (WaitFor("welcome").isEmpty()) {
        return false;
    }
    Send({{"t", "take"}, {"seat", seat}});
    // A wait that times out gives an empty object, whose seat reads 0 and so matches no seat from
    // 1 up.
    return WaitFor("seated").value("seat").toInt() == seat;
}

QJsonObject PhoneClient::WaitFor(const QString& type) {
    QJsonObject found;
    gamescreen::WaitUntil([&] {
        // A new type starts at 0, so messages that came before the call count too. With welcome,
        // question, result logged, waiting for result moves its position to 3, and a later wait
        // for question still finds index 1.
        size_t& next = lookedAt_[type];
        while (next < received_.size()) {
            const QJsonObject& message = received_[next++];
            if (message.value("t").toString() == type) {
                found = message;
                return true;
            }
        }
        return false;
    });
    return found;
}

// Ignores the positions WaitFor keeps and leaves them unchanged.
std::vector<QJsonObject> PhoneClient::All(const QString& type) const {
    std::vector<QJsonObject> all;
    for (const QJsonObject& message : received_) {
        if (message.value("t").toString() == type) {
            all.push_back(message);
        }
    }
    return all;
}

int PhoneClient::LastTurn() const {
    for (auto it = received_.rbegin(); it != received_.rend(); ++it) {
        const QString type = it->value("t").toString();
        if (type == "question") {
            return it->value("turn").toInt();
        }
        // A welcome newer than any question decides the turn, even when its snapshot holds no
        // question and the chain yields 0.
        if (type == "welcome") {
            return it->value("snapshot")
                .toObject()
                .value("question")
                .toObject()
                .value("turn")
                .toInt();
        }
    }
    return 0;
}

std::vector<int> ListeningPortsOfThisProcess() {
    QSet<QString> inodes;
    const QStringList fds = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System);
    for (const QString& fd : fds) {
        char link[128] = {};
        const QByteArray path = QStringLiteral("/proc/self/fd/%1").arg(fd).toLocal8Bit();
        if (readlink(path.constData(), link, sizeof link - 1) > 0) {
            const QRegularExpressionMatch match =
                QRegularExpression(QStringLiteral("^socket:\\[(\\d+)\\]$"))
                    .match(QString::fromLatin1(link));
            if (match.hasMatch()) {
                inodes.insert(match.captured(1));
            }
        }
    }
    // A row counts when it is listening and its inode is among those collected above; a table that
    // cannot be opened adds no ports.
    std::vector<int> ports;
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
                ports.push_back(columns[1].section(QLatin1Char(':'), -1).toInt(nullptr, 16));
            }
        }
    }
    return ports;
}

}  // namespace servertest
