// A phone for the server game's tests: a WebSocket client on loopback that speaks the game's
// protocol and keeps every message it gets.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QWebSocket>
#include <map>
#include <vector>

namespace servertest {

class PhoneClient {
  public:
    // Opens ws://127.0.0.1:port/ws; false when it did not connect in time.
    bool Connect(quint16 port);
    void Send(const QJsonObject& message);
    // hello with the room code, then take the seat; true once the seat is held.
    bool TakeSeat(const QString& code, int seat);
    // Waits for the next message of that type after the last one of that type looked at.
    QJsonObject WaitFor(const QString& type);
    // Every message of that type received so far.
    std::vector<QJsonObject> All(const QString& type) const;
    // The turn of the last question (or of the snapshot's), 0 when none came.
    int LastTurn() const;
    bool Closed() const { return closed_; }
    // The phone goes: its connection closes as a browser tab's does.
    void Close() { socket_.close(); }

  private:
    QWebSocket socket_;
    std::vector<QJsonObject> received_;
    std::map<QString, size_t> lookedAt_;  // per type
    bool closed_ = false;
};

// The TCP ports this process listens on now (IPv4 and IPv6), read from /proc.
std::vector<int> ListeningPortsOfThisProcess();

}  // namespace servertest
