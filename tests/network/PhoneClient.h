// A phone for the tests: a QWebSocket on loopback that keeps every message it gets, with
// bounded waits for a message of one type or for the close.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QWebSocket>

namespace networktest {

inline constexpr int kWaitMs = 5000;

class PhoneClient : public QObject {
    Q_OBJECT
  public:
    // origin: the Origin header a browser would send (none when empty).
    explicit PhoneClient(quint16 port, const QString& host = QStringLiteral("127.0.0.1"),
                         const QString& origin = QString());
    bool IsOpen() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    void Send(const QJsonObject& message);
    void SendRaw(const QString& text);
    void SendBinary(const QByteArray& bytes);
    // The first message of this type not taken yet, or an empty object after the wait.
    QJsonObject WaitFor(const QString& type, int ms = kWaitMs);
    bool WaitClosed(int ms = kWaitMs);
    // Lets the event loops run for ms and tells whether a message of this type came.
    bool Got(const QString& type, int ms);
    // hello with the right version; the welcome or an empty object.
    QJsonObject Hello(const QString& code, const QString& token = QString());
    QWebSocketProtocol::CloseCode CloseCode() const { return socket_.closeCode(); }
    QWebSocket& Socket() { return socket_; }

  private:
    QWebSocket socket_;
    QList<QJsonObject> received_;
};

}  // namespace networktest
