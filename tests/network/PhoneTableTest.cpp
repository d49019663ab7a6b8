// The room driven by real WebSocket clients on loopback: joining, seats, turns, the limits.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

#include "network/PhoneTable.h"
#include "tests/network/PhoneClient.h"

using network::PhoneTable;
using networktest::PhoneClient;

namespace {

// The type goes in first and the fields after it, so a field named "t" would replace the type. Key
// order in the text is not kept, which the decoder does not mind.
QJsonObject Msg(const char* type, std::initializer_list<std::pair<QString, QJsonValue>> fields) {
    QJsonObject message{{QStringLiteral("t"), QString::fromLatin1(type)}};
    for (const auto& [key, value] : fields) {
        message.insert(key, value);
    }
    return message;
}

// A started table with a clock the test moves and short sweeps; seats «Аня», «Боря».
class PhoneTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        network::PhoneTiming timing;
        // The table reads the time through this lambda on each call, so a change of now_ is seen
        // without telling the table.
        timing.now = [this] { return now_; };
        timing.sweepMs = 3600000;  // the test sweeps by itself (Advance)
        table_.SetTiming(timing);
        // The timing is set before Start, so the room runs on the test's clock from its first
        // moment. Port 0 names no fixed port, so tests ask Port() for the real one and can run
        // beside each other.
        ASSERT_TRUE(table_.Start(0)) << table_.ErrorText().toStdString();
        table_.SetSeats({QStringLiteral("Аня"), QStringLiteral("Боря")});
    }

    // Moves the clock and looks at it at once, as the next sweep would.
    void Advance(qint64 ms) {
        now_ += ms;
        table_.SweepNow();
    }

    // Goes the whole way of a page: connect, hello with the room code, take, "seated". The caller
    // must keep the returned phone, since its connection lives with it. The checks are EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    std::unique_ptr<PhoneClient> Seated(int seat, QString* token = nullptr) {
        auto phone = std::make_unique<PhoneClient>(table_.Port());
        const QString given =
            phone->Hello(table_.RoomCode()).value(QStringLiteral("token")).toString();
        EXPECT_FALSE(given.isEmpty());
        phone->Send(Msg("take", {{QStringLiteral("seat"), seat}}));
        // Taking a seat does not change the token: the one from the welcome is what later brings
        // the phone back to this seat.
        const QJsonObject seated = phone->WaitFor(QStringLiteral("seated"));
        EXPECT_EQ(seated.value(QStringLiteral("seat")).toInt(), seat);
        EXPECT_EQ(seated.value(QStringLiteral("token")).toString(), given);
        if (token != nullptr) {
            *token = given;
        }
        return phone;
    }

    // The server sees a close a moment after the client; the clock must not move before it.
    bool WaitForPhone(int seat, PhoneTable::SeatPhone phone) {
        // qWaitFor runs the event loop between its looks, which the table needs to notice the
        // close at all; a plain sleep would never see the state change.
        return QTest::qWaitFor([&] { return table_.PhoneOf(seat) == phone; }, networktest::kWaitMs);
    }

    // Milliseconds. Declared before table_, so it is destroyed after it, and the clock lambda can
    // still read it while the table shuts down.
    qint64 now_ = 1000000;
    PhoneTable table_;
};

TEST_F(PhoneTableTest, APhoneJoinsWithTheCodeAndTakesAFreeSeat) {
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}$")).match(table_.RoomCode()).hasMatch());
    PhoneClient phone(table_.Port());
    const QJsonObject welcome = phone.Hello(table_.RoomCode());
    ASSERT_FALSE(welcome.isEmpty());
    // Seat 0 means the phone is in the room without a seat; real seats count from 1.
    EXPECT_EQ(welcome.value(QStringLiteral("seat")).toInt(), 0);
    EXPECT_EQ(welcome.value(QStringLiteral("v")).toInt(), 1);
    const QString token = welcome.value(QStringLiteral("token")).toString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(token).hasMatch());
    const QJsonArray seats = welcome.value(QStringLiteral("snapshot"))
                                 .toObject()
                                 .value(QStringLiteral("seats"))
                                 .toArray();
    ASSERT_EQ(seats.size(), 2);
    // The seats array counts from 0, so element 1 is seat 2. The same shift applies to every
    // "seats" message in these tests.
    EXPECT_EQ(seats[1].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Боря"));

    // The spy starts after the hello, so what it counts comes from the take that follows.
    QSignalSpy changed(&table_, &PhoneTable::SeatsChanged);
    phone.Send(Msg("take", {{QStringLiteral("seat"), 2}}));
    EXPECT_EQ(phone.WaitFor(QStringLiteral("seated")).value(QStringLiteral("seat")).toInt(), 2);
    const QJsonObject broadcast = phone.WaitFor(QStringLiteral("seats"));
    EXPECT_EQ(broadcast.value(QStringLiteral("seats"))[1][QStringLiteral("phone")].toString(),
              QStringLiteral("joined"));
    EXPECT_EQ(table_.PhoneOf(2), PhoneTable::SeatPhone::Joined);
    EXPECT_TRUE(table_.AnsweredFromPhone(2));
    EXPECT_FALSE(table_.AnsweredFromPhone(1));
    // At least one, not exactly one: the test does not fix how many signals a join raises.
    EXPECT_GE(changed.count(), 1);
}

TEST_F(PhoneTableTest, ASeatTakenByOnePhoneIsRefusedToTheNext) {
    auto first = Seated(1);
    PhoneClient second(table_.Port());
    ASSERT_FALSE(second.Hello(table_.RoomCode()).isEmpty());
    second.Send(Msg("take", {{QStringLiteral("seat"), 1}}));
    EXPECT_EQ(second.WaitFor(QStringLiteral("refused")).value(QStringLiteral("code")).toString(),
              QStringLiteral("taken"));
    // A short wait for something that must not come: after the refusal no "seated" may follow.
    EXPECT_FALSE(second.Got(QStringLiteral("seated"), 50));
    // The refused phone stays and may take the free seat; seats that do not exist are refused.
    second.Send(Msg("take", {{QStringLiteral("seat"), 3}}));
    // Seat 3 lies within the decoder's 1 to 8, so the frame is good, but this table has two seats.
    // The answer is therefore a refusal on an open connection and not a close.
    EXPECT_EQ(second.WaitFor(QStringLiteral("refused")).value(QStringLiteral("code")).toString(),
              QStringLiteral("taken"));
    second.Send(Msg("take", {{QStringLiteral("seat"), 2}}));
    EXPECT_EQ(second.WaitFor(QStringLiteral("seated")).value(QStringLiteral("seat")).toInt(), 2);
    // A phone that already holds seat 2 asks for the other one's seat. It is refused and keeps its
    // own, as the checks on both seats below show.
    second.Send(Msg("take", {{QStringLiteral("seat"), 1}}));
    EXPECT_FALSE(second.WaitFor(QStringLiteral("refused")).isEmpty());
    EXPECT_TRUE(first->IsOpen());
    EXPECT_EQ(table_.PhoneOf(1), PhoneTable::SeatPhone::Joined);
    EXPECT_EQ(table_.PhoneOf(2), PhoneTable::SeatPhone::Joined);
}

TEST_F(PhoneTableTest, AnOlderPageGetsTheVersionMessageAndIsClosed) {
    // Undefined stands for a hello with no "v" at all. The decoder turns the text and the fraction
    // into 0 and leaves 2 as it is, so each of them arrives as a version other than 1.
    const QList<QJsonValue> versions{QJsonValue(QJsonValue::Undefined), 0, 2, QStringLiteral("1"),
                                     1.5};
    for (const QJsonValue& version : versions) {
        PhoneClient phone(table_.Port());
        // The room code is right, so the version alone can be the reason for the refusal.
        QJsonObject hello = Msg("hello", {{QStringLiteral("code"), table_.RoomCode()}});
        if (!version.isUndefined()) {
            hello.insert(QStringLiteral("v"), version);
        }
        phone.Send(hello);
        const QJsonObject refused = phone.WaitFor(QStringLiteral("refused"));
        EXPECT_EQ(refused.value(QStringLiteral("code")).toString(), QStringLiteral("version"))
            << version.toVariant().toString().toStdString();
        EXPECT_TRUE(refused.value(QStringLiteral("why"))
                        .toString()
                        .contains(QStringLiteral("Страница игры устарела")));
        EXPECT_TRUE(phone.WaitClosed());
    }
}

TEST_F(PhoneTableTest, FiveWrongCodesRefuseTheAddressFor30Seconds) {
    // The room code differs from run to run and may be 0000 itself, so the wrong code is picked to
    // differ from it.
    const QString wrong = table_.RoomCode() == QStringLiteral("0000") ? QStringLiteral("0001")
                                                                      : QStringLiteral("0000");
    // Each call opens a new connection, so the wrong codes can only add up by address. If no
    // refusal comes within a second, the result is an empty string, which fails the comparison at
    // the call.
    auto refusalFor = [this](const QString& code, const QString& host) {
        PhoneClient phone(table_.Port(), host);
        phone.Send(Msg("hello", {{QStringLiteral("v"), 1}, {QStringLiteral("code"), code}}));
        const QJsonObject answer = phone.WaitFor(QStringLiteral("refused"), 1000);
        EXPECT_TRUE(answer.isEmpty() || phone.WaitClosed());
        return answer.value(QStringLiteral("code")).toString();
    };
    // Four wrong codes are answered with "code" and the fifth already with "banned". The clock
    // stands still meanwhile, so all five fall in one instant.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(refusalFor(wrong, QStringLiteral("127.0.0.1")), QStringLiteral("code"));
    }
    // Five digits can never match a four-digit code, but the try counts like any other wrong one.
    EXPECT_EQ(refusalFor(QStringLiteral("12345"), QStringLiteral("127.0.0.1")),
              QStringLiteral("banned"));
    // Banned: even the right code is refused; another address is not.
    EXPECT_EQ(refusalFor(table_.RoomCode(), QStringLiteral("127.0.0.1")), QStringLiteral("banned"));
    // The IPv6 loopback serves as the second address, so the machine running the test must have
    // IPv6 on.
    PhoneClient other(table_.Port(), QStringLiteral("::1"));
    EXPECT_FALSE(other.Hello(table_.RoomCode()).isEmpty());
    // The ban still holds at 29999 ms and is over at exactly 30000. The refused try in between
    // does not start the 30 seconds again, or the last hello would fail.
    Advance(29999);
    EXPECT_EQ(refusalFor(table_.RoomCode(), QStringLiteral("127.0.0.1")), QStringLiteral("banned"));
    Advance(1);
    PhoneClient back(table_.Port());
    EXPECT_FALSE(back.Hello(table_.RoomCode()).isEmpty());
}

TEST_F(PhoneTableTest, ABadFrameClosesItsConnectionAndTheGameGoesOn) {
    auto seated = Seated(1);
    // With helloFirst the phone is already let in, so the close comes from the frame under test
    // and not from a missing hello.
    struct Case {
        const char* name;
        bool helloFirst;
        QString text;
    };
    // Some of these are good frames sent at the wrong time: a second hello, and a take before any
    // hello. The decoder accepts them, so it is the table that has to close on them.
    const std::vector<Case> cases{
        {"not JSON", true, QStringLiteral("hello")},
        {"cut JSON", true, QStringLiteral("{\"t\":\"ping\"")},
        {"not an object", true, QStringLiteral("[\"ping\"]")},
        {"no type", true, QStringLiteral("{\"seat\":1}")},
        {"unknown type", true, QStringLiteral("{\"t\":\"score\",\"seat\":1,\"score\":1000}")},
        {"seat as text", true, QStringLiteral("{\"t\":\"take\",\"seat\":\"2\"}")},
        {"answer 5", true, QStringLiteral("{\"t\":\"answer\",\"turn\":1,\"n\":5}")},
        {"fractional turn", true, QStringLiteral("{\"t\":\"remove\",\"turn\":1.5}")},
        {"second hello", true,
         QStringLiteral("{\"t\":\"hello\",\"v\":1,\"code\":\"%1\"}").arg(table_.RoomCode())},
        {"take before hello", false, QStringLiteral("{\"t\":\"take\",\"seat\":2}")},
        {"over 4 KiB", true,
         QStringLiteral("{\"t\":\"ping\",\"x\":\"%1\"}").arg(QString(4100, QLatin1Char('a')))},
    };
    // More than five bad frames come from one address, yet each next hello is let in: they do not
    // count as wrong codes towards the ban.
    for (const Case& c : cases) {
        PhoneClient phone(table_.Port());
        if (c.helloFirst) {
            ASSERT_FALSE(phone.Hello(table_.RoomCode()).isEmpty()) << c.name;
        }
        phone.SendRaw(c.text);
        EXPECT_TRUE(phone.WaitClosed()) << c.name;
        // The exact close code is left open here, as long as the page can tell it from an ordinary
        // goodbye.
        EXPECT_NE(phone.CloseCode(), QWebSocketProtocol::CloseCodeNormal) << c.name;
    }
    PhoneClient binary(table_.Port());
    ASSERT_FALSE(binary.Hello(table_.RoomCode()).isEmpty());
    // The same bytes would be a good ping as text; it is the binary kind of the frame that is
    // refused.
    binary.SendBinary(QByteArray("{\"t\":\"ping\"}"));
    EXPECT_TRUE(binary.WaitClosed());
    EXPECT_EQ(binary.CloseCode(), QWebSocketProtocol::CloseCodePolicyViolated);

    seated->Send(Msg("ping", {}));
    EXPECT_FALSE(seated->WaitFor(QStringLiteral("pong")).isEmpty());
    EXPECT_EQ(table_.PhoneOf(1), PhoneTable::SeatPhone::Joined);
    // None of the closed connections may stay counted as a watcher, or bad frames would slowly
    // fill the room.
    EXPECT_EQ(table_.WatcherCount(), 0);
}

TEST_F(PhoneTableTest, MoreThan20MessagesInOneSecondCloseTheConnection) {
    auto seated = Seated(1);
    PhoneClient steady(table_.Port());
    ASSERT_FALSE(steady.Hello(table_.RoomCode()).isEmpty());
    // Puts the hellos into an earlier second, so that each round below starts its count from zero
    // and 20 pings are just within the limit.
    Advance(1000);
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 20; ++i) {
            steady.Send(Msg("ping", {}));
        }
        // The pongs are awaited before the clock moves, because only then has the table received
        // all 20 pings in their own second. Late ones would count towards the next round and could
        // go over the limit.
        for (int i = 0; i < 20; ++i) {
            ASSERT_FALSE(steady.WaitFor(QStringLiteral("pong")).isEmpty());
        }
        // The seated phone says nothing through all of this, but the clock moves only 4000 ms in
        // total, so it stays below the 5 seconds that would make it away.
        Advance(1000);
    }
    EXPECT_TRUE(steady.IsOpen());

    PhoneClient flood(table_.Port());
    ASSERT_FALSE(flood.Hello(table_.RoomCode()).isEmpty());
    for (int i = 0; i < 20; ++i) {  // with the hello, 21 in the same instant
        flood.Send(Msg("ping", {}));
    }
    EXPECT_TRUE(flood.WaitClosed());
    EXPECT_EQ(flood.CloseCode(), QWebSocketProtocol::CloseCodePolicyViolated);
    seated->Send(Msg("ping", {}));
    EXPECT_FALSE(seated->WaitFor(QStringLiteral("pong")).isEmpty());
}

TEST_F(PhoneTableTest, ASilentPhoneIsAwayAt5sClosedAt10sAndItsSeatHandedBackAfter10sAway) {
    auto seated = Seated(1);
    PhoneClient watcher(table_.Port());
    ASSERT_FALSE(watcher.Hello(table_.RoomCode()).isEmpty());
    // The timeline in ms since the seat was taken: 4900 joined, 5000 away, 9900 still open, 10000
    // closed, 14900 still away, 15000 free. Each limit is checked 100 ms before and at the moment
    // itself.
    Advance(4900);
    // The watcher speaks so that it does not fall silent together with the seated phone. The pong
    // proves that the table has heard it before the clock moves on.
    watcher.Send(Msg("ping", {}));
    ASSERT_FALSE(watcher.WaitFor(QStringLiteral("pong")).isEmpty());
    EXPECT_EQ(table_.PhoneOf(1), PhoneTable::SeatPhone::Joined);
    Advance(100);
    EXPECT_EQ(table_.PhoneOf(1), PhoneTable::SeatPhone::Away);
    EXPECT_TRUE(table_.AnsweredFromPhone(1));  // still the phone's until it is handed back
    const QJsonObject away = watcher.WaitFor(QStringLiteral("seats"));
    EXPECT_EQ(away.value(QStringLiteral("seats"))[0][QStringLiteral("phone")].toString(),
              QStringLiteral("away"));
    watcher.Send(Msg("ping", {}));
    Advance(4900);
    EXPECT_TRUE(seated->IsOpen());
    Advance(100);
    EXPECT_TRUE(seated->WaitClosed());
    // The watcher was last heard at 4900 or later, so its silence is at most 5100 ms: long enough
    // to be away, too short to be closed.
    EXPECT_TRUE(watcher.IsOpen());
    EXPECT_EQ(table_.PhoneOf(1), PhoneTable::SeatPhone::Away);
    Advance(4900);
    EXPECT_EQ(table_.PhoneOf(1), PhoneTable::SeatPhone::Away);
    // The 10 seconds run from the moment the seat became away, at 5000, and not from the close at
    // 10000.
    Advance(100);
    EXPECT_EQ(table_.PhoneOf(1), PhoneTable::SeatPhone::Free);
    EXPECT_FALSE(table_.AnsweredFromPhone(1));
}

TEST_F(PhoneTableTest, APhoneThatSpeaksAgainIsNoLongerAway) {
    auto seated = Seated(1);
    Advance(5000);
    ASSERT_EQ(table_.PhoneOf(1), PhoneTable::SeatPhone::Away);
    seated->Send(Msg("ping", {}));
    ASSERT_FALSE(seated->WaitFor(QStringLiteral("pong")).isEmpty());
    EXPECT_EQ(table_.PhoneOf(1), PhoneTable::SeatPhone::Joined);
    // Nine seconds after the ping the connection is still open. Counted from the hello it would be
    // 14 seconds of silence, past the limit of 10, so this shows that a message starts the count
    // anew.
    Advance(9000);
    EXPECT_TRUE(seated->IsOpen());
}

TEST_F(PhoneTableTest, ATokenTakesTheSeatBackWithItsScoreAndTheOpenQuestion) {
    QString token;
    auto seated = Seated(1, &token);
    // The publish calls build up what a late page must find in its snapshot. The removal replaces
    // the "3" removals left with "2", and the tick sets the time left to 40.
    table_.PublishScores({300, 0});
    table_.PublishQuestion(1, 4, QStringLiteral("500"), QStringLiteral("Столица Перу?"),
                           {QStringLiteral("Лима"), QStringLiteral("Кито"),
                            QStringLiteral("Богота"), QStringLiteral("Сантьяго")},
                           QStringLiteral("3"));
    table_.PublishRemoval(2, QStringLiteral("2"));
    table_.PublishTick(40);
    seated->Socket().abort();  // the connection drops without a closing handshake
    // A dropped connection makes the seat away at once, without the clock moving. The wait
    // matters: a hello sent earlier could meet a seat that still looks joined.
    ASSERT_TRUE(WaitForPhone(1, PhoneTable::SeatPhone::Away));

    PhoneClient back(table_.Port());
    // The token alone gives the seat back, so no take follows.
    const QJsonObject welcome = back.Hello(table_.RoomCode(), token);
    EXPECT_EQ(welcome.value(QStringLiteral("seat")).toInt(), 1);
    EXPECT_EQ(welcome.value(QStringLiteral("token")).toString(), token);
    const QJsonObject snapshot = welcome.value(QStringLiteral("snapshot")).toObject();
    EXPECT_EQ(snapshot.value(QStringLiteral("phase")).toString(), QStringLiteral("turn"));
    EXPECT_EQ(snapshot.value(QStringLiteral("scores")).toArray(), (QJsonArray{300, 0}));
    const QJsonObject question = snapshot.value(QStringLiteral("question")).toObject();
    EXPECT_EQ(question.value(QStringLiteral("text")).toString(), QStringLiteral("Столица Перу?"));
    EXPECT_EQ(question.value(QStringLiteral("removed")).toArray(), (QJsonArray{2}));
    EXPECT_EQ(question.value(QStringLiteral("removalsLeft")).toString(), QStringLiteral("2"));
    EXPECT_EQ(question.value(QStringLiteral("left")).toInt(), 40);
    EXPECT_EQ(table_.PhoneOf(1), PhoneTable::SeatPhone::Joined);

    // The seat came back to the same turn: it may answer it.
    QSignalSpy answers(&table_, &PhoneTable::AnswerFromPhone);
    // The turn number is read from the snapshot, since the table gives it out and an answer with
    // any other number is refused.
    back.Send(Msg("answer", {{QStringLiteral("turn"), question.value(QStringLiteral("turn"))},
                             {QStringLiteral("n"), 1}}));
    ASSERT_TRUE(answers.wait(networktest::kWaitMs));
    // The signal carries the seat and the answer, here 1 and 1.
    EXPECT_EQ(answers.front(), (QList<QVariant>{1, 1}));
}

TEST_F(PhoneTableTest, ATokenReclaimsAHandedBackSeatUnlessAnotherPhoneTookIt) {
    QString token;
    auto seated = Seated(1, &token);
    seated->Socket().close();
    ASSERT_TRUE(WaitForPhone(1, PhoneTable::SeatPhone::Away));
    // The connection is gone, so the 10 seconds away begin at the close itself, with no 5 seconds
    // of silence before them.
    Advance(10000);
    ASSERT_EQ(table_.PhoneOf(1), PhoneTable::SeatPhone::Free);
    {
        PhoneClient back(table_.Port());
        // Nobody has taken the free seat, so the old token still claims it.
        EXPECT_EQ(back.Hello(table_.RoomCode(), token).value(QStringLiteral("seat")).toInt(), 1);
        back.Socket().close();
        // The wait is inside the block so that the table has noted the close before the clock
        // moves again; otherwise the 10 seconds away would start too late.
        ASSERT_TRUE(WaitForPhone(1, PhoneTable::SeatPhone::Away));
    }
    Advance(10000);
    auto other = Seated(1);
    PhoneClient late(table_.Port());
    const QJsonObject welcome = late.Hello(table_.RoomCode(), token);
    // Another phone holds the seat now, so the old token is worth nothing. The latecomer is still
    // let in, as a watcher with a new token.
    EXPECT_EQ(welcome.value(QStringLiteral("seat")).toInt(), 0);
    EXPECT_NE(welcome.value(QStringLiteral("token")).toString(), token);
}

TEST_F(PhoneTableTest, OnlyTheSeatsOwnPhoneAnswersItsOpenTurnAndOnlyOnce) {
    QSignalSpy answers(&table_, &PhoneTable::AnswerFromPhone);
    QSignalSpy removals(&table_, &PhoneTable::RemovalFromPhone);
    auto first = Seated(1);
    auto second = Seated(2);
    PhoneClient watcher(table_.Port());
    ASSERT_FALSE(watcher.Hello(table_.RoomCode()).isEmpty());
    // Sends one message and tells whether it was refused with "turn". It waits for that refusal,
    // so it fits only messages that must be refused.
    auto refusedTurn = [](PhoneClient& phone, const QJsonObject& message) {
        phone.Send(message);
        return phone.WaitFor(QStringLiteral("refused")).value(QStringLiteral("code")).toString() ==
               QStringLiteral("turn");
    };
    auto answer = [](int turn, int n) {
        return Msg("answer", {{QStringLiteral("turn"), turn}, {QStringLiteral("n"), n}});
    };
    auto remove = [](int turn) { return Msg("remove", {{QStringLiteral("turn"), turn}}); };

    EXPECT_TRUE(refusedTurn(*first, answer(1, 1)));  // no turn open yet
    table_.PublishQuestion(
        1, 1, QStringLiteral("100"), QStringLiteral("?"),
        {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")},
        QStringLiteral("3"));
    // The table numbers the turns itself, so the test takes the number from the message and does
    // not assume it.
    const int turn =
        first->WaitFor(QStringLiteral("question")).value(QStringLiteral("turn")).toInt();
    ASSERT_GE(turn, 1);
    EXPECT_TRUE(refusedTurn(*second, answer(turn, 1)));
    EXPECT_TRUE(refusedTurn(*second, remove(turn)));
    EXPECT_TRUE(refusedTurn(watcher, answer(turn, 1)));
    // The right phone with a wrong turn number is refused too, so an answer that arrives late
    // cannot count for the next question.
    EXPECT_TRUE(refusedTurn(*first, answer(turn + 1, 1)));
    // Turn 0 would be a bad frame and close the connection, so when the open turn is 1 the test
    // uses turn 2 as the wrong number.
    EXPECT_TRUE(refusedTurn(*first, remove(turn - 1 > 0 ? turn - 1 : turn + 1)));
    EXPECT_EQ(answers.count(), 0);
    EXPECT_EQ(removals.count(), 0);

    first->Send(remove(turn));
    ASSERT_TRUE(removals.wait(networktest::kWaitMs));
    // The second removal comes before the host has published the first, and is refused already: a
    // double tap costs one removal at most.
    EXPECT_TRUE(refusedTurn(*first, remove(turn)));
    table_.PublishRemoval(3, QStringLiteral("2"));
    // The host's engine judges every answer, a removed one too (at the computer its blank button
    // answers as well).
    first->Send(answer(turn, 3));
    ASSERT_TRUE(answers.wait(networktest::kWaitMs));
    EXPECT_EQ(answers.front(), (QList<QVariant>{1, 3}));
    // The turn is used up as soon as the answer is passed on, before the host publishes any
    // result.
    EXPECT_TRUE(refusedTurn(*first, answer(turn, 1)));
    table_.PublishResult(1, true, QStringLiteral("100"), 100, QStringLiteral("Правильно!"), 2,
                         QStringLiteral("Боря"));
    EXPECT_TRUE(refusedTurn(*first, answer(turn, 1)));
    EXPECT_EQ(answers.count(), 1);
    EXPECT_EQ(removals.count(), 1);
    // A "turn" refusal is an answer and not a punishment, so the connections stay open. The first
    // phone sends ten messages here in one instant of the still clock, within the 20 allowed; a
    // longer test has to move the clock.
    EXPECT_TRUE(first->IsOpen() && second->IsOpen() && watcher.IsOpen());
}

TEST_F(PhoneTableTest, EightSeatsAndEightWatchersFillTheRoom) {
    QStringList names;
    for (int i = 1; i <= 8; ++i) {
        names << QStringLiteral("Игрок %1").arg(i);
    }
    // Replaces the two seats from SetUp with eight, the highest seat number the decoder accepts.
    table_.SetSeats(names);
    // Holds every client for the whole test; letting one go would drop its connection and free its
    // place.
    std::vector<std::unique_ptr<PhoneClient>> phones;
    for (int seat = 1; seat <= 8; ++seat) {
        phones.push_back(Seated(seat));
    }
    for (int i = 0; i < 8; ++i) {
        phones.push_back(std::make_unique<PhoneClient>(table_.Port()));
        ASSERT_FALSE(phones.back()->Hello(table_.RoomCode()).isEmpty()) << i;
    }
    // Phones with a seat are not counted as watchers, so 16 connections give 8.
    EXPECT_EQ(table_.WatcherCount(), 8);
    // The seventeenth phone has the right code and version, so the full room is the only reason
    // left to refuse it.
    PhoneClient extra(table_.Port());
    extra.Send(
        Msg("hello", {{QStringLiteral("v"), 1}, {QStringLiteral("code"), table_.RoomCode()}}));
    const QJsonObject refused = extra.WaitFor(QStringLiteral("refused"));
    EXPECT_EQ(refused.value(QStringLiteral("code")).toString(), QStringLiteral("full"));
    EXPECT_FALSE(refused.value(QStringLiteral("why")).toString().isEmpty());
    EXPECT_TRUE(extra.WaitClosed());
    // A watcher that leaves makes room again.
    phones.back()->Socket().close();
    ASSERT_TRUE(phones.back()->WaitClosed());
    // The client knows of its close before the table does. Without waiting for the count to reach
    // 7, the next hello could still find the room full.
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return table_.WatcherCount() == 7; }, networktest::kWaitMs));
    PhoneClient next(table_.Port());
    EXPECT_FALSE(next.Hello(table_.RoomCode()).isEmpty());
}

TEST_F(PhoneTableTest, TheEndOfTheGameReachesEveryPage) {
    auto seated = Seated(1);
    PhoneClient watcher(table_.Port(), QStringLiteral("::1"));
    ASSERT_FALSE(watcher.Hello(table_.RoomCode()).isEmpty());
    table_.PublishEnd(QStringLiteral("Аня"), 1500, QStringLiteral("Игра окончена\nПобедил Аня"));
    for (PhoneClient* phone : {seated.get(), &watcher}) {
        const QJsonObject end = phone->WaitFor(QStringLiteral("end"));
        EXPECT_EQ(end.value(QStringLiteral("reason")).toString(), QStringLiteral("win"));
        EXPECT_EQ(end.value(QStringLiteral("winner")).toString(), QStringLiteral("Аня"));
        EXPECT_EQ(end.value(QStringLiteral("score")).toInt(), 1500);
    }
    // The stop follows at once, with no event loop in between, so the last message has to go out
    // ahead of the close.
    table_.PublishHostEnded();
    table_.Stop();
    for (PhoneClient* phone : {seated.get(), &watcher}) {
        // The loop above has already taken the first "end" from each phone, so this one is the
        // host's own ending.
        EXPECT_EQ(phone->WaitFor(QStringLiteral("end")).value(QStringLiteral("text")).toString(),
                  QStringLiteral("Ведущий завершил игру"));
        EXPECT_TRUE(phone->WaitClosed());
    }
}

TEST_F(PhoneTableTest, StopClosesThePortAndTheNextStartIsANewRoom) {
    QString token;
    auto seated = Seated(1, &token);
    // Kept before Stop, as Port() is 0 afterwards.
    const quint16 port = table_.Port();
    table_.Stop();
    EXPECT_TRUE(seated->WaitClosed());
    EXPECT_FALSE(table_.IsRunning());
    EXPECT_EQ(table_.Port(), 0);
    EXPECT_EQ(table_.PhoneOf(1), PhoneTable::SeatPhone::Free);
    PhoneClient refused(port);
    EXPECT_FALSE(refused.IsOpen());

    ASSERT_TRUE(table_.Start(0));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}$")).match(table_.RoomCode()).hasMatch());
    PhoneClient again(table_.Port());
    // The old token belongs to the room that was stopped. In the new one the phone gets in as a
    // watcher, without its former seat.
    EXPECT_EQ(again.Hello(table_.RoomCode(), token).value(QStringLiteral("seat")).toInt(), 0);
}

TEST_F(PhoneTableTest, AReceiverMayStopTheTableWhenTheSeatsChange) {
    auto first = Seated(1);
    auto second = Seated(2);
    QTest::qWait(50);  // the signals of the joins are out
    int stops = 0;
    // The table is stopped from inside its own signal, so it must not go on using connections that
    // Stop has just removed.
    QObject::connect(&table_, &PhoneTable::SeatsChanged, &table_, [&] {
        ++stops;
        table_.Stop();
    });
    // A single step of 10 seconds passes both limits at once, away and closed, for two phones, so
    // there is still work at hand when the first signal stops the table.
    Advance(10000);  // both phones fall silent in the same sweep
    EXPECT_TRUE(first->WaitClosed());
    EXPECT_TRUE(second->WaitClosed());
    EXPECT_FALSE(table_.IsRunning());
    // Stop changes the seats as well and may raise the signal again, so more than one call is
    // fine.
    EXPECT_GE(stops, 1);
}

TEST(PhoneTableClock, TheTableLooksAtSilenceByItself) {
    PhoneTable table;
    // No clock is set here, so the table runs on its own, and no test code calls SweepNow: the
    // close must come from the table's timer.
    network::PhoneTiming timing;
    timing.silentCloseMs = 200;
    timing.sweepMs = 20;
    table.SetTiming(timing);
    ASSERT_TRUE(table.Start(0));
    // This phone never says hello, which shows that the silence limit covers connections that have
    // not joined yet.
    PhoneClient phone(table.Port());
    ASSERT_TRUE(phone.IsOpen());
    EXPECT_TRUE(phone.WaitClosed());
}

TEST(PhoneTablePort, ATakenPortGivesTheNextFreeOne) {
    PhoneTable first;
    ASSERT_TRUE(first.Start(0));
    PhoneTable second;
    // Asks for a port that is surely in use. The table moves upwards to a free one, at most 20
    // above, so callers must read Port() and not rely on the number they gave.
    ASSERT_TRUE(second.Start(first.Port())) << second.ErrorText().toStdString();
    EXPECT_GT(second.Port(), first.Port());
    EXPECT_LE(second.Port(), first.Port() + 20);
    EXPECT_TRUE(second.JoinAddress().startsWith(QStringLiteral("http://")));
    EXPECT_TRUE(second.JoinAddress().endsWith(QStringLiteral(":%1/").arg(second.Port())));
    EXPECT_EQ(second.JoinUrlWithCode(),
              second.JoinAddress() + QStringLiteral("?code=") + second.RoomCode());
}

}  // namespace
