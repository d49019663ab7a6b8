// A phone for the tests of the server and of the server game: a QWebSocket on loopback that
// speaks the game's protocol and keeps every message it gets, with bounded waits for the next
// message of one type or for the close.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QWebSocket>
#include <map>
#include <vector>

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
    // Lets the event loops run for ms and tells whether a message of this type came that is
    // not taken yet.
    bool Got(const QString& type, int ms);
    // Every message of this type received so far, taken or not.
    std::vector<QJsonObject> All(const QString& type) const;
    // hello with the right version; the welcome or an empty object.
    QJsonObject Hello(const QString& code, const QString& token = QString());
    // hello with the room code, then the seat; true once the seat is held.
    bool TakeSeat(const QString& code, int seat);
    // The turn of the last question (or of the welcome's snapshot), 0 when none came.
    int LastTurn() const;
    // The phone goes: its connection closes as a browser tab's does.
    void Close() { socket_.close(); }
    bool Closed() const { return closed_; }
    QWebSocketProtocol::CloseCode CloseCode() const { return socket_.closeCode(); }
    QWebSocket& Socket() { return socket_; }

  private:
    QWebSocket socket_;
    QList<QJsonObject> received_;
    std::map<QString, qsizetype> taken_;  // by type: the messages up to here are taken
    bool closed_ = false;
};

}  // namespace networktest
