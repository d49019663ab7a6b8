/*
 * Plays one phone against a running server, so a test can send messages and look at the replies.
 * The handler connected in the constructor appends each incoming text to received_, and the
 * readers search that list by the t field. WaitFor advances a position per type in taken_, while
 * Got, All and LastTurn leave messages untaken. Replies arrive only while the event loop runs, so
 * a test must pass through one of the waits to see them.
 */
#include "tests/network/PhoneClient.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTest>
#include <QUrl>

namespace networktest {

PhoneClient::PhoneClient(quint16 port, const QString& host, const QString& origin)
    : socket_(origin) {
    // Text that is not a JSON object is kept as an empty object, whose missing t reads as an empty
    // string, so no search for a named type finds it.
    connect(&socket_, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
        received_.append(QJsonDocument::fromJson(text.toUtf8()).object());
    });
    connect(&socket_, &QWebSocket::disconnected, this, [this] { closed_ = true; });
    QUrl url;
    url.setScheme(QStringLiteral("ws"));
    url.setHost(host);
    url.setPort(port);
    url.setPath(QStringLiteral("/ws"));
    socket_.open(url);
    (void)QTest::qWaitFor(
        [this] {
            // A refused handshake ends in UnconnectedState, so the wait stops then too; IsOpen
            // tells the two outcomes apart.
            return socket_.state() == QAbstractSocket::ConnectedState ||
                   socket_.state() == QAbstractSocket::UnconnectedState;
        },
        kWaitMs);
}

void PhoneClient::Send(const QJsonObject& message) {
    SendRaw(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

void PhoneClient::SendRaw(const QString& text) {
    socket_.sendTextMessage(text);
    socket_.flush();
}

void PhoneClient::SendBinary(const QByteArray& bytes) {
    socket_.sendBinaryMessage(bytes);
    socket_.flush();
}

QJsonObject PhoneClient::WaitFor(const QString& type, int ms) {
    QJsonObject found;
    (void)QTest::qWaitFor(
        [&] {
            // A type asked for the first time starts at 0. After welcome, seated, welcome, one
            // wait for welcome leaves its position at 1 and the next at 3, while seated is still
            // found at index 1.
            qsizetype& next = taken_[type];
            while (next < received_.size()) {
                const QJsonObject& message = received_[next++];
                if (message.value(QStringLiteral("t")).toString() == type) {
                    found = message;
                    return true;
                }
            }
            return false;
        },
        ms);
    return found;
}

bool PhoneClient::WaitClosed(int ms) {
    return QTest::qWaitFor([this] { return socket_.state() == QAbstractSocket::UnconnectedState; },
                           ms);
}

bool PhoneClient::Got(const QString& type, int ms) {
    // Waits the full time even if the message is already there, so false covers all of ms.
    QTest::qWait(ms);
    for (qsizetype i = taken_[type]; i < received_.size(); ++i) {
        if (received_[i].value(QStringLiteral("t")).toString() == type) {
            return true;
        }
    }
    return false;
}

std::vector<QJsonObject> PhoneClient::All(const QString& type) const {
    std::vector<QJsonObject> all;
    for (const QJsonObject& message : received_) {
        if (message.value(QStringLiteral("t")).toString() == type) {
            all.push_back(message);
        }
    }
    return all;
}

QJsonObject PhoneClient::Hello(const QString& code, const QString& token) {
    QJsonObject hello{{QStringLiteral("t"), QStringLiteral("hello")},
                      {QStringLiteral("v"), 1},
                      {QStringLiteral("code"), code}};
    if (!token.isEmpty()) {
        hello.insert(QStringLiteral("token"), token);
    }
    Send(hello);
    return WaitFor(QStringLiteral("welcome"));
}

bool PhoneClient::TakeSeat(const QString& code, int seat) {
    if (Hello(code).isEmpty()) {
        return false;
    }
    Send({{QStringLiteral("t"), QStringLiteral("take")}, {QStringLiteral("seat"), seat}});
    return WaitFor(QStringLiteral("seated")).value(QStringLiteral("seat")).toInt() == seat;
}

int PhoneClient::LastTurn() const {
    // Searches backwards, so the newer of the last question and the last welcome decides. A
    // welcome without a question in its snapshot gives 0, because missing values read as empty
    // objects and then as 0.
    for (auto it = received_.rbegin(); it != received_.rend(); ++it) {
        const QString type = it->value(QStringLiteral("t")).toString();
        if (type == QStringLiteral("question")) {
            return it->value(QStringLiteral("turn")).toInt();
        }
        if (type == QStringLiteral("welcome")) {
            return it->value(QStringLiteral("snapshot"))
                .toObject()
                .value(QStringLiteral("question"))
                .toObject()
                .value(QStringLiteral("turn"))
                .toInt();
        }
    }
    return 0;
}

}  // namespace networktest
