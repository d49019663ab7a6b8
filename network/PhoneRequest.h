// The HTTP side of the phone server: which of the page's few fixed files, or the WebSocket, a
// request head asks for. The path is compared byte for byte with the list, never decoded or
// joined to a folder, so no encoded or relative form can reach anything else.
#pragma once

#include <QByteArray>
#include <QString>

namespace network {

inline constexpr qsizetype kMaxRequestHeadBytes = 8192;

struct PhoneRequest {
    enum class Kind { File, WebSocket, NotFound, MethodNotAllowed, BadRequest };
    Kind kind = Kind::BadRequest;
    QString resource;        // File: the Qt resource, ":/phone/..."
    QByteArray contentType;  // File
    bool headOnly = false;   // HEAD: the headers without the body
};

// The length of the request head including its blank line, or 0 while it is not complete.
qsizetype RequestHeadLength(const QByteArray& bytes);

// head: the request line and header lines up to and including the blank line.
PhoneRequest ChoosePhoneResponse(const QByteArray& head);

// A whole response with the page's security headers; Connection: close.
QByteArray PhoneHttpResponse(int status, const QByteArray& contentType, const QByteArray& body,
                             bool headOnly);

}  // namespace network
