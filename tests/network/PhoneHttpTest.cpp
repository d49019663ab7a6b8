// The port's HTTP side over real sockets on loopback: the page's three files and nothing else.
#include <gtest/gtest.h>

#include <QFile>
#include <QTcpSocket>
#include <QTest>

#include <vector>

#include "network/PhoneTable.h"
#include "tests/network/PhoneClient.h"

namespace {

// Sends the bytes and reads until the server closes (bounded); the whole response.
QByteArray Exchange(quint16 port, const QByteArray& request, bool* closed = nullptr) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    // A failed connect returns text that matches no status line and leaves closed as the caller
    // set it, so callers start it at false.
    if (!socket.waitForConnected(networktest::kWaitMs)) {
        return "no connection";
    }
    socket.write(request);
    socket.flush();
    QByteArray response;
    // qWaitFor keeps the event loop running, so a server living on this thread can answer during
    // the wait. The condition drains the socket on each pass, and the result is false if the
    // server has not closed within kWaitMs.
    const bool ended = QTest::qWaitFor(
        [&] {
            response += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        },
        networktest::kWaitMs);
    response += socket.readAll();
    if (closed != nullptr) {
        *closed = ended;
    }
    return response;
}

QByteArray Get(const QByteArray& target, const QByteArray& method = "GET") {
    // The target goes in exactly as given, with no encoding or tidying, so that malformed and
    // climbing paths reach the server unchanged.
    return method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

QByteArray StatusLine(const QByteArray& response) {
    return response.left(response.indexOf("\r\n"));
}

QByteArray Body(const QByteArray& response) {
    // The 4 skips the blank line's CR LF CR LF. Without the check for a negative index, a response
    // lacking that line would yield mid(3), a piece of its head, as the body.
    const qsizetype end = response.indexOf("\r\n\r\n");
    return end < 0 ? QByteArray() : response.mid(end + 4);
}

// GoogleTest builds a new fixture for each test, so each one has its own table. Tests take the
// port from Port() instead of assuming a number, and a failed Start in SetUp keeps the test body
// from running.
class PhoneHttpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        network::PhoneTiming timing;
        // Well below the 5000 ms of kWaitMs, so an unfinished head is closed by the server before
        // Exchange gives up.
        timing.requestHeadMs = 300;
        table_.SetTiming(timing);
        ASSERT_TRUE(table_.Start(0));
    }
    network::PhoneTable table_;
};

TEST_F(PhoneHttpTest, ThePagesFilesAreServedWithTheirTypesAndSecurityHeaders) {
    QFile index(QStringLiteral(":/phone/index.html"));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QByteArray page = index.readAll();
    // Both targets must give the same bytes as the built-in resource: the query does not affect
    // which file is chosen.
    for (const QByteArray& target : {QByteArray("/"), QByteArray("/?code=1234")}) {
        const QByteArray response = Exchange(table_.Port(), Get(target));
        EXPECT_EQ(StatusLine(response), "HTTP/1.1 200 OK") << target.constData();
        EXPECT_EQ(Body(response), page);
        EXPECT_TRUE(response.contains("Content-Type: text/html; charset=utf-8\r\n"));
        EXPECT_TRUE(response.contains("Content-Security-Policy: default-src 'self';"));
        EXPECT_TRUE(response.contains("X-Content-Type-Options: nosniff\r\n"));
        EXPECT_TRUE(response.contains("Cache-Control: no-store\r\n"));
    }
    EXPECT_TRUE(Exchange(table_.Port(), Get("/phone.css")).contains("Content-Type: text/css"));
    // HEAD must answer with the status and type of the file but end at the blank line.
    const QByteArray head = Exchange(table_.Port(), Get("/phone.js", "HEAD"));
    EXPECT_EQ(StatusLine(head), "HTTP/1.1 200 OK");
    EXPECT_TRUE(head.contains("Content-Type: text/javascript"));
    EXPECT_TRUE(Body(head).isEmpty());
}

TEST_F(PhoneHttpTest, EveryOtherPathIs404AndNoFileOfTheDiskIsServed) {
    // This source file exists where the tests were built, so it is a real file to ask for by its
    // full path, even on a system that has no /etc/passwd.
    const QByteArray here = QByteArray(BRIVLO_SOURCE_DIR) + "/tests/network/PhoneHttpTest.cpp";
    // The list mixes plain, percent-encoded, doubly encoded and backslash climbs, absolute URLs,
    // and near misses of served names such as another letter case or a trailing slash. Even
    // /index.html is refused, since the page is served as / only.
    const std::vector<QByteArray> targets{
        "/etc/passwd",
        "/../../../../../../etc/passwd",
        "/phone.js/../../../../etc/passwd",
        "/./phone.js",
        "//etc/passwd",
        "/%2e%2e/%2e%2e/%2e%2e/etc/passwd",
        "/%2E%2E%2F%2E%2E%2Fetc%2Fpasswd",
        "/..%2f..%2f..%2fetc%2fpasswd",
        "/%252e%252e%252f%252e%252e%252fetc%252fpasswd",
        "/..%c0%af..%c0%afetc%c0%afpasswd",
        "/..\\..\\..\\etc\\passwd",
        "/phone.js%00",
        "/phone.js%2500",
        "/PHONE.JS",
        "/phone.css/",
        "/index.html",
        "/:/phone/index.html",
        "/%3a/phone/index.html",
        "http://127.0.0.1/etc/passwd",
        "http://127.0.0.1/",
        "file:///etc/passwd",
        "*",
        here,
        "/" + here,
    };
    for (const QByteArray& target : targets) {
        const QByteArray response = Exchange(table_.Port(), Get(target));
        EXPECT_EQ(StatusLine(response), "HTTP/1.1 404 Not Found") << target.constData();
        EXPECT_FALSE(response.contains("root:")) << target.constData();
        // The name of this test stands in this very source file, so finding it in a response would
        // mean the file had been sent.
        EXPECT_FALSE(response.contains("EveryOtherPathIs404")) << target.constData();
    }
}

TEST_F(PhoneHttpTest, OtherMethodsBadHeadsAndStrayUpgradesAreRefused) {
    struct Case {
        const char* name;
        QByteArray request;
        QByteArray status;
    };
    // The request of raw bytes starts with a zero byte, so it needs an explicit length; otherwise
    // the array would end before its first byte. The two padded heads differ in their end: 9000
    // bytes exceed 8 KiB (8192) in a complete head, while the 20000 have no blank line and must be
    // refused for size, as running out of time gives no response at all.
    const std::vector<Case> cases{
        {"POST", "POST / HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc",
         "HTTP/1.1 405 Method Not Allowed"},
        {"PUT a file", Get("/phone.js", "PUT"), "HTTP/1.1 405 Method Not Allowed"},
        {"no version", "GET /\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"HTTP/2 line", "GET / HTTP/2\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"bytes", QByteArray("\x00\xff\xfe GET\r\n\r\n", 12), "HTTP/1.1 400 Bad Request"},
        {"/ws without upgrade", Get("/ws"), "HTTP/1.1 400 Bad Request"},
        {"/ws from another site",
         "GET /ws HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
         "Origin: http://example.invalid\r\nSec-WebSocket-Version: 13\r\n"
         "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n",
         "HTTP/1.1 400 Bad Request"},
        {"head over 8 KiB", "GET / HTTP/1.1\r\nX-Padding: " + QByteArray(9000, 'a') + "\r\n\r\n",
         "HTTP/1.1 400 Bad Request"},
        {"endless head", "GET / HTTP/1.1\r\nX-Padding: " + QByteArray(20000, 'a'),
         "HTTP/1.1 400 Bad Request"},
    };
    for (const Case& c : cases) {
        bool closed = false;
        const QByteArray response = Exchange(table_.Port(), c.request, &closed);
        EXPECT_EQ(StatusLine(response), c.status) << c.name;
        // The right status is not enough: a server that answered but kept the connection open
        // would leave closed false after the wait.
        EXPECT_TRUE(closed) << c.name;
    }
}

// The head lacks its final blank line, so the server keeps waiting until requestHeadMs runs out,
// then closes without sending a status line.
TEST_F(PhoneHttpTest, AHeadNotCompleteInTimeIsClosed) {
    bool closed = false;
    const QByteArray response = Exchange(table_.Port(), "GET / HTTP/1.1\r\nHost: x\r\n", &closed);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(response.isEmpty());
    // The port still serves.
    EXPECT_EQ(StatusLine(Exchange(table_.Port(), Get("/"))), "HTTP/1.1 200 OK");
}

TEST_F(PhoneHttpTest, TheGamesOwnPageReachesTheWebSocketOverIPv4AndIPv6) {
    for (const QString& host : {QStringLiteral("127.0.0.1"), QStringLiteral("[::1]")}) {
        // The origin is built from the same host and port the phone connects to, as a browser
        // would do for a page loaded from there. The IPv6 address needs its brackets to keep its
        // colons apart from the port.
        const QString own = QStringLiteral("http://%1:%2").arg(host).arg(table_.Port());
        networktest::PhoneClient phone(table_.Port(), host, own);
        EXPECT_TRUE(phone.IsOpen()) << host.toStdString();
        // A welcome in reply to the room code shows that the connection carries the game's
        // messages, beyond a completed handshake.
        EXPECT_FALSE(phone.Hello(table_.RoomCode()).isEmpty()) << host.toStdString();
        networktest::PhoneClient foreign(table_.Port(), host,
                                         QStringLiteral("http://example.invalid"));
        // The address and port are the same as for the accepted phone, which is still connected,
        // so the Origin is what makes the difference.
        EXPECT_FALSE(foreign.IsOpen()) << host.toStdString();
    }
}

}  // namespace
