// The one port of a server game: the page's files over plain HTTP/1.1 and the upgrade of /ws,
// which is handed to QWebSocketServer with the request head still unread. Only this class
// touches raw sockets.
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

namespace network {

class PhoneHttpServer : public QObject {
    Q_OBJECT
  public:
    explicit PhoneHttpServer(QObject* parent = nullptr);
    ~PhoneHttpServer() override;

    // Listens on every address at firstPort or the next free one of the few after it.
    bool Listen(quint16 firstPort);
    void Close();
    quint16 Port() const;
    QString ErrorText() const { return errorText_; }
    void SetRequestHeadTimeout(int ms) { requestHeadMs_ = ms; }

  signals:
    // A WebSocket on /ws, upgraded; the receiver takes it over (parents or deletes it).
    void WebSocketArrived(QWebSocket* socket);

  private:
    void OnNewConnection();
    void OnReadable(QTcpSocket* socket);
    void Answer(QTcpSocket* socket, int status, const QByteArray& contentType,
                const QByteArray& body, bool headOnly);

    QTcpServer* tcp_;
    QWebSocketServer* upgrader_;
    QString errorText_;
    int requestHeadMs_ = 5000;
    int headsWaiting_ = 0;
};

}  // namespace network
