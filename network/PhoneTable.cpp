/*
 * Ties WebSocket connections to numbered seats and keeps the welcomed pages in step with the game.
 * Incoming text passes the rate limit and the decoder in OnText, then Handle sends it to the
 * hello, take or turn step, and accepted turn messages leave as signals. The Publish methods go
 * the other way: they store the new state, then broadcast it, and Snapshot rebuilds that state for
 * a page that joins later. A seat and its phone refer to each other, and both sides must be
 * changed together. Drop and Forget free the Phone, so its pointer must not be used after them.
 */
#include "network/PhoneTable.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QTimer>
#include <QWebSocket>

#include <algorithm>
#include <deque>

#include "network/PhoneHttpServer.h"
#include "network/PhoneMessage.h"

namespace network {

// One connection, owned by phones_. Its seat is a number counted from 1, with 0 for none, so it
// stays valid when the seats_ vector moves its elements. The token is empty until the hello is
// accepted.
struct PhoneTable::Phone {
    QWebSocket* socket = nullptr;
    QString address;
    qint64 lastHeard = 0;
    std::deque<qint64> recent;  // the times of the last messages, for the rate limit
    bool welcomed = false;
    QString token;
    int seat = 0;
};

namespace {

constexpr int kMaxWatchers = 8;
// Connections that have not said hello yet are few and short-lived; this caps a flood of them.
constexpr qsizetype kMaxConnections = kMaxSeats + kMaxWatchers + 16;
// How long a closed connection may take to finish its closing handshake.
constexpr int kCloseGraceMs = 2000;

// Four 32-bit words are 16 bytes, written as 32 hex digits. The token lets a returning page claim
// its seat again in HandleHello.
QString NewToken() {
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex());
}

// Draws 0 to 9999 and pads to four digits, so 42 becomes "0042". The code is compared as text,
// which makes the leading zeros count.
QString NewRoomCode() {
    return QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(10000), 4, 10,
                                    QLatin1Char('0'));
}

// One address per machine: IPv4 clients of the dual-stack socket show as ::ffff:a.b.c.d.
QString AddressText(const QHostAddress& address) {
    // Without this, a machine could appear under two texts, and its wrong codes would be counted
    // apart.
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);
    return isIPv4 ? QHostAddress(ipv4).toString() : address.toString();
}

const char* PhoneText(PhoneTable::SeatPhone phone) {
    switch (phone) {
        case PhoneTable::SeatPhone::Joined:
            return "joined";
        case PhoneTable::SeatPhone::Away:
            return "away";
        case PhoneTable::SeatPhone::Free:
            break;
    }
    return "free";
}

}  // namespace

// The clock must run before times are taken from it, and the default timing makes the table usable
// without a call to SetTiming.
PhoneTable::PhoneTable(QObject* parent)
    : QObject(parent), http_(new PhoneHttpServer(this)), sweep_(new QTimer(this)) {
    clock_.start();
    connect(http_, &PhoneHttpServer::WebSocketArrived, this, &PhoneTable::OnWebSocket);
    connect(sweep_, &QTimer::timeout, this, &PhoneTable::Sweep);
    SetTiming(PhoneTiming{});
}

PhoneTable::~PhoneTable() {
    // The sockets are closed while phones_ and seats_ still exist. A SeatsChanged still queued at
    // this point is discarded by Qt along with the object.
    Stop();
}

// The bans, the HTTP server and the sweep timer are handed their limits here. The remaining limits
// are read from timing_ at the moment of use.
void PhoneTable::SetTiming(const PhoneTiming& timing) {
    timing_ = timing;
    bans_.Configure(timing.wrongCodesToBan, timing.wrongCodeMemoryMs, timing.banMs);
    http_->SetRequestHeadTimeout(timing.requestHeadMs);
    sweep_->setInterval(timing.sweepMs);
}

// A supplied clock replaces the built-in one. Times are compared by their differences, so the
// clock's starting point does not matter, but its unit must be milliseconds.
qint64 PhoneTable::Now() const {
    return timing_.now ? timing_.now() : clock_.elapsed();
}

bool PhoneTable::Start(quint16 firstPort) {
    // Stopping first means a restart inherits no phones, tokens or turn. It also means that a
    // failed Start leaves the earlier game closed.
    Stop();
    if (!http_->Listen(firstPort)) {
        errorText_ = http_->ErrorText();
        return false;
    }
    errorText_.clear();
    roomCode_ = NewRoomCode();
    sweep_->start();
    return true;
}

void PhoneTable::Stop() {
    sweep_->stop();
    http_->Close();
    // Drop erases the phone from phones_, which would break an iterator, so the last one is taken
    // until none is left.
    while (!phones_.empty()) {
        Drop(phones_.back().get(), QWebSocketProtocol::CloseCodeGoingAway,
             QStringLiteral("game over"));
    }
    // Names and scores stay. Tokens go, so a page of the finished game cannot claim a seat in the
    // next one by its old token.
    for (Seat& seat : seats_) {
        seat.token.clear();
        seat.phone = nullptr;
        seat.state = SeatPhone::Free;
    }
    bans_.Clear();
    turn_ = Turn{};
    lastResult_ = QJsonObject();
    end_ = QJsonObject();
    roomCode_.clear();
}

bool PhoneTable::IsRunning() const {
    return http_->Port() != 0;
}

quint16 PhoneTable::Port() const {
    return http_->Port();
}

QString PhoneTable::JoinAddress() const {
    QString host = QStringLiteral("127.0.0.1");
    const auto wanted = QNetworkInterface::IsUp | QNetworkInterface::IsRunning;
    bool found = false;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        if ((interface.flags() & wanted) != wanted ||
            interface.flags().testFlag(QNetworkInterface::IsLoopBack)) {
            continue;
        }
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback() &&
                !ip.isLinkLocal()) {
                host = ip.toString();
                found = true;
                break;
            }
        }
        if (found) {
            break;
        }
    }
    return QStringLiteral("http://%1:%2/").arg(host).arg(Port());
}

QString PhoneTable::JoinUrlWithCode() const {
    return JoinAddress() + QStringLiteral("?code=") + roomCode_;
}

void PhoneTable::SetSeats(const QStringList& names) {
    const auto count = std::min<qsizetype>(names.size(), kMaxSeats);
    // Phones of seats about to vanish become watchers before the resize. Otherwise their seat
    // number would point past the end of seats_ when OnText next uses it.
    for (qsizetype i = count; i < static_cast<qsizetype>(seats_.size()); ++i) {
        if (seats_[i].phone != nullptr) {
            seats_[i].phone->seat = 0;
        }
    }
    seats_.resize(count);
    for (qsizetype i = 0; i < count; ++i) {
        Seat& seat = seats_[i];
        // A changed name means a new player. Going from names A, B to A, C keeps seat 1 as it is
        // and clears the phone, token and score of seat 2.
        if (seat.name != names[i]) {
            if (seat.phone != nullptr) {
                // The phone must be unseated first, because the reset below loses the pointer to
                // it.
                seat.phone->seat = 0;
            }
            seat = Seat{};
            seat.name = names[i];
        }
    }
    BroadcastSeats();
    NoteSeatsChanged();
}

QString PhoneTable::SeatName(int seat) const {
    // Seats are counted from 1, so 0 and numbers past the end give an empty name here and Free in
    // PhoneOf.
    return seat >= 1 && seat <= SeatCount() ? seats_[seat - 1].name : QString();
}

PhoneTable::SeatPhone PhoneTable::PhoneOf(int seat) const {
    return seat >= 1 && seat <= SeatCount() ? seats_[seat - 1].state : SeatPhone::Free;
}

bool PhoneTable::AnsweredFromPhone(int seat) const {
    return PhoneOf(seat) != SeatPhone::Free;
}

int PhoneTable::WatcherCount() const {
    return static_cast<int>(std::count_if(phones_.begin(), phones_.end(), [](const auto& phone) {
        return phone->welcomed && phone->seat == 0;
    }));
}

// Counts seated phones and watchers together, which is what the limit in HandleHello is measured
// against.
int PhoneTable::WelcomedCount() const {
    return static_cast<int>(std::count_if(phones_.begin(), phones_.end(),
                                          [](const auto& phone) { return phone->welcomed; }));
}

// The signal goes out from the event loop, never from inside the table's own loops: a receiver
// may call Stop() or SetSeats(), and nothing the table is walking may vanish under it.
void PhoneTable::NoteSeatsChanged() {
    // Changes made before the event loop runs again share one signal.
    if (seatsChangedPending_) {
        return;
    }
    seatsChangedPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the signal, so that a receiver that changes the seats gets another
            // signal for its own change.
            seatsChangedPending_ = false;
            emit SeatsChanged();
        },
        Qt::QueuedConnection);
}

// --- connections -------------------------------------------------------------------------

void PhoneTable::OnWebSocket(QWebSocket* socket) {
    socket->setParent(this);
    auto phone = std::make_unique<Phone>();
    phone->socket = socket;
    phone->address = AddressText(socket->peerAddress());
    phone->lastHeard = Now();
    // The handlers below hold this plain pointer. It survives growth of phones_, since just the
    // unique_ptr moves, and Forget and Drop disconnect the handlers before the Phone is freed.
    Phone* raw = phone.get();
    phones_.push_back(std::move(phone));
    connect(socket, &QWebSocket::textMessageReceived, this,
            [this, raw](const QString& text) { OnText(raw, text); });
    connect(socket, &QWebSocket::binaryMessageReceived, this, [this, raw](const QByteArray&) {
        Refuse(raw, "bad", QStringLiteral("binary frame"), true);
    });
    connect(socket, &QWebSocket::disconnected, this, [this, raw, socket] {
        // Forget frees the phone, which is why the socket is captured on its own for the next
        // step.
        Forget(raw);
        socket->deleteLater();
    });
    // The newcomer is already counted, so exactly kMaxConnections may stay. It is stored first
    // because Refuse needs a Phone to send the reason through and then remove.
    if (static_cast<qsizetype>(phones_.size()) > kMaxConnections) {
        Refuse(raw, "full", QStringLiteral("В игру подключено слишком много страниц"), true);
    }
}

void PhoneTable::OnText(Phone* phone, const QString& text) {
    const qint64 now = Now();
    // The message is recorded before it is judged, so pings and text that fails to decode count
    // towards the limit too.
    phone->recent.push_back(now);
    // A sliding window: with rateWindowMs 1000 and now 5000, a message from 4000 falls out and one
    // from 4001 still counts.
    while (!phone->recent.empty() && phone->recent.front() <= now - timing_.rateWindowMs) {
        phone->recent.pop_front();
    }
    if (static_cast<int>(phone->recent.size()) > timing_.rateMax) {
        Drop(phone, QWebSocketProtocol::CloseCodePolicyViolated,
             QStringLiteral("too many messages"));
        // Drop has freed the phone, so nothing below may run.
        return;
    }
    phone->lastHeard = now;
    if (phone->seat != 0) {
        Seat& seat = seats_[phone->seat - 1];
        // Text of any kind, even a ping, is a sign of life and turns an Away seat back to Joined
        // before its hand-back time runs out.
        if (seat.state == SeatPhone::Away) {
            seat.state = SeatPhone::Joined;
            BroadcastSeats();
            NoteSeatsChanged();
        }
    }
    const DecodedPhoneMessage decoded = DecodePhoneMessage(text.toUtf8());
    if (!decoded.message) {
        Refuse(phone, "bad", decoded.refusal, true);
        return;
    }
    Handle(phone, *decoded.message);
}

void PhoneTable::Handle(Phone* phone, const PhoneMessage& message) {
    // Pings are answered even before hello. Past the welcomed check further down, a phone is known
    // to have given the right code and to hold a token.
    if (message.type == PhoneMessageType::Ping) {
        Send(phone, QJsonObject{{QStringLiteral("t"), QStringLiteral("pong")}});
        return;
    }
    if (message.type == PhoneMessageType::Hello) {
        if (phone->welcomed) {
            Refuse(phone, "bad", QStringLiteral("second hello"), true);
            return;
        }
        HandleHello(phone, message);
        return;
    }
    if (!phone->welcomed) {
        Refuse(phone, "bad", QStringLiteral("hello first"), true);
        return;
    }
    if (message.type == PhoneMessageType::Take) {
        HandleTake(phone, message.seat);
        return;
    }
    HandleTurnMessage(phone, message);
}

void PhoneTable::HandleHello(Phone* phone, const PhoneMessage& message) {
    // The version comes before the code, so an outdated page is told to reload and no wrong code
    // is counted against its address.
    if (message.version != kPhoneProtocolVersion) {
        Refuse(phone, "version",
               QStringLiteral("Страница игры устарела — обновите её (потяните вниз или нажмите "
                              "«Обновить»)"),
               true);
        return;
    }
    const qint64 now = Now();
    // The number is the whole length of the ban in full seconds, not the time left: a banMs of
    // 90500 gives 90.
    const QString banned = QStringLiteral(
                               "Слишком много неверных кодов — попробуйте снова через "
                               "%1 с")
                               .arg(timing_.banMs / 1000);
    // Checked before the code, so even the right code is refused while the ban lasts.
    if (bans_.IsBanned(phone->address, now)) {
        Refuse(phone, "banned", banned, true);
        return;
    }
    if (message.code != roomCode_) {
        // True means that this wrong code brought on the ban, and the page is told so at once.
        if (bans_.CountWrongCode(phone->address, now)) {
            Refuse(phone, "banned", banned, true);
        } else {
            Refuse(phone, "code", QStringLiteral("Неверный код комнаты"), true);
        }
        return;
    }
    int seatNumber = 0;
    // A seat that was never taken has an empty token, so without this test a new page could match
    // it.
    if (!message.token.isEmpty()) {
        for (int i = 0; i < SeatCount(); ++i) {
            if (seats_[i].token == message.token) {
                seatNumber = i + 1;
            }
        }
    }
    if (seatNumber != 0) {
        Seat& seat = seats_[seatNumber - 1];
        // Dropping the old connection leaves the seat Away with no phone. The lines after it
        // therefore have to come second, to make the seat Joined with the new one.
        if (seat.phone != nullptr && seat.phone != phone) {
            // The same page again (a reload) while its old connection is not yet seen closed.
            Drop(seat.phone, QWebSocketProtocol::CloseCodePolicyViolated,
                 QStringLiteral("seat taken over"));
        }
        seat.phone = phone;
        seat.state = SeatPhone::Joined;
        phone->seat = seatNumber;
        phone->token = seat.token;
    } else {
        // With 4 seats, 12 welcomed phones fit and the next is refused. A page that returns to its
        // seat by token does not pass this check.
        if (WelcomedCount() >= SeatCount() + kMaxWatchers) {
            Refuse(phone, "full", QStringLiteral("В игре нет свободных мест для телефонов"), true);
            return;
        }
        phone->token = NewToken();
    }
    // The seat is set before the welcome goes out, so the snapshot already shows it as Joined.
    // Being welcomed also makes this phone receive the broadcast that follows.
    phone->welcomed = true;
    Send(phone, QJsonObject{{QStringLiteral("t"), QStringLiteral("welcome")},
                            {QStringLiteral("v"), kPhoneProtocolVersion},
                            {QStringLiteral("token"), phone->token},
                            {QStringLiteral("seat"), phone->seat},
                            {QStringLiteral("snapshot"), Snapshot()}});
    if (seatNumber != 0) {
        BroadcastSeats();
        NoteSeatsChanged();
    }
}

// The refusals here leave the connection open, so the page can pick another seat or go on
// watching.
void PhoneTable::HandleTake(Phone* phone, int seatNumber) {
    if (seatNumber > SeatCount()) {
        Refuse(phone, "taken", QStringLiteral("Такого места нет"), false);
        return;
    }
    if (phone->seat != 0) {
        Refuse(phone, "taken", QStringLiteral("У вас уже есть место"), false);
        return;
    }
    Seat& seat = seats_[seatNumber - 1];
    // An Away seat is still held: it cannot be taken until Sweep hands it back.
    if (seat.state != SeatPhone::Free) {
        Refuse(phone, "taken", QStringLiteral("Это место уже занято"), false);
        return;
    }
    // This replaces the token of whoever held the seat before, who can then no longer return to it
    // by that token.
    seat.token = phone->token;
    seat.phone = phone;
    seat.state = SeatPhone::Joined;
    phone->seat = seatNumber;
    Send(phone, QJsonObject{{QStringLiteral("t"), QStringLiteral("seated")},
                            {QStringLiteral("seat"), seatNumber},
                            {QStringLiteral("token"), phone->token}});
    BroadcastSeats();
    NoteSeatsChanged();
}

void PhoneTable::HandleTurnMessage(Phone* phone, const PhoneMessage& message) {
    // The turn id catches an answer that was sent for an earlier question and arrived after the
    // next one opened.
    const bool ownTurn =
        phone->seat != 0 && turn_.open && turn_.seat == phone->seat && message.turn == turn_.id;
    if (!ownTurn) {
        Refuse(phone, "turn", QStringLiteral("Сейчас не ваш ход"), false);
        return;
    }
    // Once an answer is in, a removal is refused as well, while a removal leaves the answer still
    // to come.
    if (turn_.answered) {
        Refuse(phone, "turn", QStringLiteral("Ответ на этот вопрос уже дан"), false);
        return;
    }
    if (message.type == PhoneMessageType::Remove) {
        if (turn_.removalAsked) {
            Refuse(phone, "turn", QStringLiteral("Убрать можно один раз за ход"), false);
            return;
        }
        // The mark is set before the signal: a receiver may publish the next question straight
        // away, and a mark set afterwards would spoil that new turn.
        turn_.removalAsked = true;
        emit RemovalFromPhone(phone->seat);
        return;
    }
    turn_.answered = true;
    // The signal comes last because a receiver may call Stop, which frees the phone.
    emit AnswerFromPhone(phone->seat, message.answer);
}

void PhoneTable::Sweep() {
    const qint64 now = Now();
    bool seatsChanged = false;
    // Silent phones are collected first and dropped later, since Drop erases from the vector this
    // loop walks.
    std::vector<Phone*> silent;
    for (const auto& phone : phones_) {
        const qint64 quiet = now - phone->lastHeard;
        // The longer limit is tested first, so a phone past both is closed. Its seat still becomes
        // Away, through ReleaseSeat.
        if (quiet >= timing_.silentCloseMs) {
            silent.push_back(phone.get());
        } else if (quiet >= timing_.silentAwayMs && phone->seat != 0 &&
                   seats_[phone->seat - 1].state == SeatPhone::Joined) {
            seats_[phone->seat - 1].state = SeatPhone::Away;
            seats_[phone->seat - 1].awaySince = now;
            seatsChanged = true;
        }
    }
    for (Phone* phone : silent) {
        // The seat is read before Drop, which clears it and frees the phone.
        seatsChanged = seatsChanged || phone->seat != 0;
        Drop(phone, QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("silent"));
    }
    for (Seat& seat : seats_) {
        // With handBackMs 60000, a seat Away since 10000 is freed by the first sweep at or after
        // 70000. A phone still connected then stays on as a watcher.
        if (seat.state == SeatPhone::Away && now - seat.awaySince >= timing_.handBackMs) {
            if (seat.phone != nullptr) {
                seat.phone->seat = 0;
                seat.phone = nullptr;
            }
            seat.state = SeatPhone::Free;  // the token stays: the phone may come back
            seatsChanged = true;
        }
    }
    bans_.Forget(now);
    if (seatsChanged) {
        BroadcastSeats();
        NoteSeatsChanged();
    }
}

void PhoneTable::ReleaseSeat(Phone* phone, bool away) {
    if (phone->seat == 0) {
        return;
    }
    Seat& seat = seats_[phone->seat - 1];
    phone->seat = 0;
    // The seat may by now belong to another connection, which must keep it.
    if (seat.phone != phone) {
        return;
    }
    seat.phone = nullptr;
    // A seat that is already Away keeps its awaySince, so losing the connection does not restart
    // the hand-back time. The token stays, and with it the way back.
    if (away && seat.state == SeatPhone::Joined) {
        seat.state = SeatPhone::Away;
        seat.awaySince = Now();
    }
}

// Closes the socket politely but removes the phone at once. The socket outlives its Phone until
// the handshake ends or the grace time is over.
void PhoneTable::Drop(Phone* phone, int closeCode, const QString& reason) {
    QWebSocket* socket = phone->socket;
    // The table's own handlers go first. Otherwise the disconnected signal of this close could
    // call Forget with a freed phone.
    socket->disconnect(this);
    // The closing handshake finishes on its own; a peer that never answers it is cut off.
    connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    // The socket is the timer's context, so if it is deleted earlier the abort is not run.
    QTimer::singleShot(kCloseGraceMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    socket->close(static_cast<QWebSocketProtocol::CloseCode>(closeCode), reason);
    // Pushes out what is still buffered, such as the reason sent by Refuse just before.
    socket->flush();
    // Last, because it frees the phone. The socket pointer was copied above for the steps before.
    Forget(phone);
}

void PhoneTable::Forget(Phone* phone) {
    // Remembered now, since ReleaseSeat sets the number to 0.
    const bool seated = phone->seat != 0;
    ReleaseSeat(phone, true);
    phone->socket->disconnect(this);
    const auto found = std::find_if(phones_.begin(), phones_.end(),
                                    [phone](const auto& held) { return held.get() == phone; });
    if (found != phones_.end()) {
        phones_.erase(found);
    }
    // The news goes out after the phone is erased, so the broadcast does not write to the closing
    // socket.
    if (seated) {
        BroadcastSeats();
        NoteSeatsChanged();
    }
}

// The reason is sent before the close so that the page can show it. With close set the phone is
// freed on return, and the caller must leave at once.
void PhoneTable::Refuse(Phone* phone, const char* code, const QString& why, bool close) {
    Send(phone, QJsonObject{{QStringLiteral("t"), QStringLiteral("refused")},
                            {QStringLiteral("code"), QString::fromLatin1(code)},
                            {QStringLiteral("why"), why}});
    if (close) {
        Drop(phone, QWebSocketProtocol::CloseCodePolicyViolated, QString::fromLatin1(code));
    }
}

// --- what the host publishes -------------------------------------------------------------

void PhoneTable::Send(Phone* phone, const QJsonObject& message) {
    phone->socket->sendTextMessage(
        QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

void PhoneTable::Broadcast(const QJsonObject& message) {
    const QString text = QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
    for (const auto& phone : phones_) {
        // A connection that has not given the room code gets no seats, questions or results.
        if (phone->welcomed) {
            phone->socket->sendTextMessage(text);
        }
    }
}

QJsonArray PhoneTable::SeatsJson() const {
    QJsonArray seats;
    for (int i = 0; i < SeatCount(); ++i) {
        seats.append(QJsonObject{
            {QStringLiteral("seat"), i + 1},
            {QStringLiteral("name"), seats_[i].name},
            {QStringLiteral("score"), seats_[i].score},
            {QStringLiteral("phone"), QString::fromLatin1(PhoneText(seats_[i].state))}});
    }
    return seats;
}

void PhoneTable::BroadcastSeats() {
    Broadcast(QJsonObject{{QStringLiteral("t"), QStringLiteral("seats")},
                          {QStringLiteral("seats"), SeatsJson()}});
}

QJsonObject PhoneTable::Snapshot() const {
    // Stays null while no turn is open, even though turn_ still holds the last question.
    QJsonValue question = QJsonValue::Null;
    if (turn_.open) {
        // A copy is filled in, so the stored question keeps its published form. If it was sent
        // with left 45 and the last tick said 30, the joining page gets 30.
        QJsonObject open = turn_.question;
        QJsonArray removed;
        for (int answer : turn_.removed) {
            removed.append(answer);
        }
        open.insert(QStringLiteral("removed"), removed);
        open.insert(QStringLiteral("left"), turn_.left);
        question = open;
    }
    QJsonArray scores;
    for (const Seat& seat : seats_) {
        scores.append(seat.score);
    }
    // The order matters: lastResult_ survives into the next turn, so an open turn must be tested
    // before it. An end outranks both and lasts until Stop.
    const QString phase = !end_.isEmpty()          ? QStringLiteral("end")
                          : turn_.open             ? QStringLiteral("turn")
                          : !lastResult_.isEmpty() ? QStringLiteral("judged")
                                                   : QStringLiteral("wait");
    return QJsonObject{
        {QStringLiteral("seats"), SeatsJson()},
        {QStringLiteral("question"), question},
        {QStringLiteral("left"), turn_.left},
        {QStringLiteral("scores"), scores},
        {QStringLiteral("phase"), phase},
        {QStringLiteral("result"),
         lastResult_.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(lastResult_)},
        {QStringLiteral("end"), end_.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(end_)},
    };
}

void PhoneTable::PublishQuestion(int seat, int number, const QString& price, const QString& text,
                                 const QStringList& answers, const QString& removalsLeft,
                                 int left) {
    // A new id for each question makes messages meant for the one before fail the check in
    // HandleTurnMessage.
    turn_.id += 1;
    turn_.seat = seat;
    turn_.open = true;
    turn_.answered = false;
    turn_.removalAsked = false;
    turn_.removed.clear();
    turn_.left = left;
    // Kept as well as sent, because Snapshot gives it to pages that join during the turn.
    turn_.question = QJsonObject{{QStringLiteral("t"), QStringLiteral("question")},
                                 {QStringLiteral("turn"), turn_.id},
                                 {QStringLiteral("seat"), seat},
                                 {QStringLiteral("name"), SeatName(seat)},
                                 {QStringLiteral("number"), number},
                                 {QStringLiteral("price"), price},
                                 {QStringLiteral("text"), text},
                                 {QStringLiteral("answers"), QJsonArray::fromStringList(answers)},
                                 {QStringLiteral("removalsLeft"), removalsLeft},
                                 {QStringLiteral("left"), left}};
    Broadcast(turn_.question);
}

void PhoneTable::PublishTick(int left) {
    turn_.left = left;
    Broadcast(QJsonObject{{QStringLiteral("t"), QStringLiteral("tick")},
                          {QStringLiteral("turn"), turn_.id},
                          {QStringLiteral("left"), left}});
}

void PhoneTable::PublishRemoval(int removed, const QString& removalsLeft) {
    // A 0 is broadcast but not stored, and a repeated number is stored once, so the snapshot lists
    // just answers really taken away.
    if (removed >= 1 && removed <= 4 && !turn_.removed.contains(removed)) {
        turn_.removed.append(removed);
    }
    // Updates the stored question too, or a page joining later would see the old count.
    turn_.question.insert(QStringLiteral("removalsLeft"), removalsLeft);
    Broadcast(QJsonObject{{QStringLiteral("t"), QStringLiteral("removal")},
                          {QStringLiteral("turn"), turn_.id},
                          {QStringLiteral("removed"), removed},
                          {QStringLiteral("removalsLeft"), removalsLeft}});
}

void PhoneTable::PublishResult(int seat, bool right, const QString& earned, int score,
                               const QString& text, int nextNumber, const QString& nextName) {
    // From here on, answers and removals for this turn are refused as out of turn.
    turn_.open = false;
    // With a seat number outside the table no score is stored, yet the result is still sent to the
    // pages.
    if (seat >= 1 && seat <= SeatCount()) {
        seats_[seat - 1].score = score;
    }
    lastResult_ = QJsonObject{{QStringLiteral("t"), QStringLiteral("result")},
                              {QStringLiteral("turn"), turn_.id},
                              {QStringLiteral("seat"), seat},
                              {QStringLiteral("right"), right},
                              {QStringLiteral("earned"), earned},
                              {QStringLiteral("score"), score},
                              {QStringLiteral("text"), text},
                              {QStringLiteral("nextNumber"), nextNumber},
                              {QStringLiteral("nextName"), nextName}};
    Broadcast(lastResult_);
    BroadcastSeats();
}

void PhoneTable::PublishScores(const QList<int>& scores) {
    // Stops at the shorter of the two lists: a third score for two seats is ignored, and seats
    // without a score keep theirs.
    for (qsizetype i = 0; i < scores.size() && i < static_cast<qsizetype>(seats_.size()); ++i) {
        seats_[i].score = scores[i];
    }
    BroadcastSeats();
}

void PhoneTable::PublishEnd(const QString& winner, int score, const QString& text) {
    turn_.open = false;
    // Keeping the message makes Snapshot report the phase "end" to a page that joins after the
    // game is over.
    end_ = QJsonObject{{QStringLiteral("t"), QStringLiteral("end")},
                       {QStringLiteral("reason"), QStringLiteral("win")},
                       {QStringLiteral("winner"), winner},
                       {QStringLiteral("score"), score},
                       {QStringLiteral("text"), text}};
    Broadcast(end_);
}

// Tells the pages that the game is over but leaves them connected; closing the connections is the
// work of Stop.
void PhoneTable::PublishHostEnded() {
    turn_.open = false;
    end_ = QJsonObject{{QStringLiteral("t"), QStringLiteral("end")},
                       {QStringLiteral("reason"), QStringLiteral("host")},
                       {QStringLiteral("text"), QStringLiteral("Ведущий завершил игру")}};
    Broadcast(end_);
}

}  // namespace network
