#include "network/PhoneHttpServer.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include "network/PhoneMessage.h"
#include "network/PhoneRequest.h"

namespace network {
namespace {

// How many ports after the first one are tried when it is taken.
constexpr int kPortsToTry = 20;
// Connections still sending their request head at one time; more are dropped at once, so that
// a flood of idle connections cannot hold the game's memory.
constexpr int kMaxHeadsWaiting = 64;
// Marks a connection still sending its request head (the server's to close).
constexpr char kInHead[] = "brivloInHead";

}  // namespace

PhoneHttpServer::PhoneHttpServer(QObject* parent)
    : QObject(parent),
      tcp_(new QTcpServer(this)),
      upgrader_(
          new QWebSocketServer(QStringLiteral("Brivlo"), QWebSocketServer::NonSecureMode, this)) {
    upgrader_->setHandshakeTimeout(5000);
    connect(tcp_, &QTcpServer::newConnection, this, &PhoneHttpServer::OnNewConnection);
    connect(upgrader_, &QWebSocketServer::newConnection, this, [this] {
        while (QWebSocket* socket = upgrader_->nextPendingConnection()) {
            socket->setMaxAllowedIncomingFrameSize(kMaxPhoneMessageBytes);
            socket->setMaxAllowedIncomingMessageSize(kMaxPhoneMessageBytes);
            emit WebSocketArrived(socket);
        }
    });
}

PhoneHttpServer::~PhoneHttpServer() = default;

bool PhoneHttpServer::Listen(quint16 firstPort) {
    Close();
    for (int i = 0; i < kPortsToTry && firstPort + i <= 65535; ++i) {
        const auto port = static_cast<quint16>(firstPort + i);
        // Any is IPv6 and IPv4 on one socket; a system without IPv6 takes IPv4 alone.
        if (tcp_->listen(QHostAddress::Any, port) || tcp_->listen(QHostAddress::AnyIPv4, port)) {
            errorText_.clear();
            return true;
        }
        if (tcp_->serverError() != QAbstractSocket::AddressInUseError) {
            break;
        }
    }
    errorText_ = tcp_->errorString();
    return false;
}

void PhoneHttpServer::Close() {
    tcp_->close();
    // Connections still in their request head go with the port; upgraded ones are the table's.
    for (QTcpSocket* socket : tcp_->findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly)) {
        if (socket->property(kInHead).toBool()) {
            socket->abort();
            socket->deleteLater();
        }
    }
}

quint16 PhoneHttpServer::Port() const {
    return tcp_->isListening() ? tcp_->serverPort() : 0;
}

void PhoneHttpServer::OnNewConnection() {
    while (QTcpSocket* socket = tcp_->nextPendingConnection()) {
        if (headsWaiting_ >= kMaxHeadsWaiting) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++headsWaiting_;
        socket->setProperty(kInHead, true);
        socket->setReadBufferSize(kMaxRequestHeadBytes + 1);
        auto* deadline = new QTimer(socket);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, socket, [socket] { socket->abort(); });
        deadline->start(requestHeadMs_);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [this] { --headsWaiting_; });
    }
}

void PhoneHttpServer::OnReadable(QTcpSocket* socket) {
    // Peeked, not read: the WebSocket server reads the same head again.
    const QByteArray bytes = socket->peek(kMaxRequestHeadBytes + 1);
    const qsizetype headLength = RequestHeadLength(bytes);
    if (headLength == 0) {
        if (bytes.size() > kMaxRequestHeadBytes) {
            Answer(socket, 400, "text/plain; charset=utf-8", "Bad Request\n", false);
        }
        return;
    }
    const PhoneRequest request = ChoosePhoneResponse(bytes.left(headLength));
    switch (request.kind) {
        case PhoneRequest::Kind::WebSocket: {
            // From here the socket is the WebSocket server's (and then the WebSocket's):
            // none of the connections made above may act on it any more.
            socket->disconnect();
            socket->setProperty(kInHead, false);
            qDeleteAll(socket->findChildren<QTimer*>(Qt::FindDirectChildrenOnly));
            socket->setReadBufferSize(0);
            --headsWaiting_;
            // It reads the head already buffered at once, not only at the next readyRead.
            upgrader_->handleConnection(socket);
            return;
        }
        case PhoneRequest::Kind::File: {
            QFile file(request.resource);
            if (file.open(QIODevice::ReadOnly)) {
                Answer(socket, 200, request.contentType, file.readAll(), request.headOnly);
                return;
            }
            Answer(socket, 404, "text/plain; charset=utf-8", "Not Found\n", request.headOnly);
            return;
        }
        case PhoneRequest::Kind::NotFound:
            Answer(socket, 404, "text/plain; charset=utf-8", "Not Found\n", false);
            return;
        case PhoneRequest::Kind::MethodNotAllowed:
            Answer(socket, 405, "text/plain; charset=utf-8", "Method Not Allowed\n", false);
            return;
        case PhoneRequest::Kind::BadRequest:
            Answer(socket, 400, "text/plain; charset=utf-8", "Bad Request\n", false);
            return;
    }
}

void PhoneHttpServer::Answer(QTcpSocket* socket, int status, const QByteArray& contentType,
                             const QByteArray& body, bool headOnly) {
    socket->disconnect(this);
    connect(socket, &QObject::destroyed, this, [this] { --headsWaiting_; });
    socket->write(PhoneHttpResponse(status, contentType, body, headOnly));
    socket->disconnectFromHost();
}

}  // namespace network
