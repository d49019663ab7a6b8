/*
 * Works out what an HTTP request head asks for and builds the bytes of a plain HTTP reply.
 * RequestHeadLength finds where the head ends, and ChoosePhoneResponse accepts a head cut at
 * precisely that point. The request line then leads either to a row of the page table or to the
 * WebSocket checks, which read the header lines. No state is kept between calls, so the result
 * depends on the arguments alone.
 */
#include "network/PhoneRequest.h"

#include <QList>

#include <array>

namespace network {
namespace {

struct PageFile {
    const char* path;
    const char* resource;
    const char* contentType;
};

// Everything the server ever sends from its resources.
constexpr std::array<PageFile, 3> kPageFiles{{
    {"/", ":/phone/index.html", "text/html; charset=utf-8"},
    {"/phone.css", ":/phone/phone.css", "text/css; charset=utf-8"},
    {"/phone.js", ":/phone/phone.js", "text/javascript; charset=utf-8"},
}};

PhoneRequest Answer(PhoneRequest::Kind kind) {
    PhoneRequest request;
    request.kind = kind;
    return request;
}

// The value of one header (names compared without case), trimmed; empty when absent.
QByteArray HeaderValue(const QList<QByteArray>& lines, const QByteArray& name) {
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Just the received name is lowered, so callers must pass theirs in lower case. A line
        // that starts with a colon has no name and is passed over.
        if (colon > 0 && lines[i].left(colon).trimmed().toLower() == name) {
            // Trimming also removes the '\r' that splitting the head on '\n' leaves at the end of
            // a line.
            return lines[i].mid(colon + 1).trimmed();
        }
    }
    return QByteArray();
}

// Looks for one entry in a comma-separated header: "keep-alive, Upgrade" holds the token
// "upgrade". The token must be given in lower case.
bool HasToken(const QByteArray& value, const QByteArray& token) {
    for (const QByteArray& part : value.split(',')) {
        if (part.trimmed().toLower() == token) {
            return true;
        }
    }
    return false;
}

PhoneRequest ChooseWebSocket(const QByteArray& method, const QList<QByteArray>& lines) {
    if (method != "GET" || !HasToken(HeaderValue(lines, "upgrade"), "websocket") ||
        !HasToken(HeaderValue(lines, "connection"), "upgrade")) {
        return Answer(PhoneRequest::Kind::BadRequest);
    }
    // A page of another site open on the phone must not reach the game through the phone's
    // browser: a browser always sends Origin, and for the game's own page it is this host.
    const QByteArray origin = HeaderValue(lines, "origin");
    const QByteArray host = HeaderValue(lines, "host");
    if (!origin.isEmpty() && origin != "http://" + host) {
        return Answer(PhoneRequest::Kind::BadRequest);
    }
    return Answer(PhoneRequest::Kind::WebSocket);
}

}  // namespace

qsizetype RequestHeadLength(const QByteArray& bytes) {
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    // The 4 covers the blank line itself: in "GET / HTTP/1.1\r\n\r\n" the mark is found at 14 and
    // the length is 18.
    return end < 0 ? 0 : end + 4;
}

PhoneRequest ChoosePhoneResponse(const QByteArray& head) {
    // Bytes after the first blank line make the two lengths differ and are refused. An empty head
    // passes here, as both are 0, and fails on the part count below.
    if (head.size() > kMaxRequestHeadBytes || RequestHeadLength(head) != head.size()) {
        return Answer(PhoneRequest::Kind::BadRequest);
    }
    const QList<QByteArray> lines = head.left(head.size() - 4).split('\n');
    const QList<QByteArray> parts = lines.front().trimmed().split(' ');
    // The split is on single spaces, so a doubled space yields an empty fourth part and a refusal.
    if (parts.size() != 3 || !parts[2].startsWith("HTTP/1.")) {
        return Answer(PhoneRequest::Kind::BadRequest);
    }
    const QByteArray& method = parts[0];
    const QByteArray& target = parts[1];
    // Origin form only: an absolute URL or anything not starting with one slash is no page file.
    if (!target.startsWith('/')) {
        return Answer(PhoneRequest::Kind::NotFound);
    }
    // The query plays no part in the choice: "/?code=1234" gives the same file as "/".
    const qsizetype query = target.indexOf('?');
    const QByteArray path = query < 0 ? target : target.left(query);
    if (path == "/ws") {
        return ChooseWebSocket(method, lines);
    }
    for (const PageFile& file : kPageFiles) {
        if (path == file.path) {
            // The method is checked after the path matched, so a POST to an unknown path is
            // NotFound rather than MethodNotAllowed.
            if (method != "GET" && method != "HEAD") {
                return Answer(PhoneRequest::Kind::MethodNotAllowed);
            }
            PhoneRequest request = Answer(PhoneRequest::Kind::File);
            request.resource = QString::fromLatin1(file.resource);
            request.contentType = file.contentType;
            request.headOnly = method == "HEAD";
            return request;
        }
    }
    return Answer(PhoneRequest::Kind::NotFound);
}

QByteArray PhoneHttpResponse(int status, const QByteArray& contentType, const QByteArray& body,
                             bool headOnly) {
    const char* reason = status == 200   ? "OK"
                         : status == 404 ? "Not Found"
                         : status == 405 ? "Method Not Allowed"
                                         : "Bad Request";
    QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    response += "Content-Type: " + contentType + "\r\n";
    // The body's size is stated for HEAD as well, although the body itself is then left out.
    response += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    response +=
        "Content-Security-Policy: default-src 'self'; connect-src 'self' ws:; img-src 'self' "
        "data:\r\n";
    response += "X-Content-Type-Options: nosniff\r\n";
    response += "Cache-Control: no-store\r\n";
    response += "Referrer-Policy: no-referrer\r\n";
    if (status == 405) {
        response += "Allow: GET, HEAD\r\n";
    }
    response += "Connection: close\r\n\r\n";
    if (!headOnly) {
        response += body;
    }
    return response;
}

}  // namespace network
