// The room of a «TCP/IP сервер» game: the phones that joined it, which seat each holds, and the
// turn a phone may answer. The game's engine stays the only authority: the table passes on an
// answer or a removal only from the phone of the seat whose turn is open, once per turn, and it
// never learns the right answer. Constructed only for a server game; it listens between Start()
// and Stop().
#pragma once

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "network/PhoneTiming.h"
#include "network/WrongCodeBans.h"

class QTimer;
class QWebSocket;

namespace network {

class PhoneHttpServer;
struct PhoneMessage;

class PhoneTable : public QObject {
    Q_OBJECT
  public:
    enum class SeatPhone { Free, Joined, Away };

    explicit PhoneTable(QObject* parent = nullptr);
    ~PhoneTable() override;

    // Set before Start(); tests shorten the limits or drive the clock.
    void SetTiming(const PhoneTiming& timing);

    bool Start(quint16 firstPort = 47650);  // false -> ErrorText()
    void Stop();                            // closes every connection, stops listening
    bool IsRunning() const;
    QString ErrorText() const { return errorText_; }
    quint16 Port() const;
    QString RoomCode() const { return roomCode_; }  // 4 random digits, new for every Start
    QString JoinAddress() const;                    // "http://192.168.1.5:47650/"
    QString JoinUrlWithCode() const;                // "http://192.168.1.5:47650/?code=1234"

    // Seat i+1 is names[i] (at most 8). A phone keeps its seat when the name there is unchanged.
    void SetSeats(const QStringList& names);
    int SeatCount() const { return static_cast<int>(seats_.size()); }
    QString SeatName(int seat) const;
    SeatPhone PhoneOf(int seat) const;
    // Joined or Away: the seat's turns are answered from its phone until it is handed back.
    bool AnsweredFromPhone(int seat) const;
    int WatcherCount() const;

    // Opens a turn; left: the turn's seconds.
    void PublishQuestion(int seat, int number, const QString& price, const QString& text,
                         const QStringList& answers, const QString& removalsLeft, int left = 45);
    void PublishTick(int left);
    void PublishRemoval(int removed, const QString& removalsLeft);  // removed 0: none to remove
    // Closes the turn.
    void PublishResult(int seat, bool right, const QString& earned, int score, const QString& text,
                       int nextNumber, const QString& nextName);
    void PublishScores(const QList<int>& scores);  // seat i+1 = scores[i]
    void PublishEnd(const QString& winner, int score, const QString& text);
    void PublishHostEnded();

    // Looks at silence, away seats and bans now; the table does it every sweepMs by itself.
    void SweepNow() { Sweep(); }

  signals:
    // Already checked: the seat's own open turn, the first answer or removal of that turn.
    void AnswerFromPhone(int seat, int answer);
    void RemovalFromPhone(int seat);
    void SeatsChanged();  // from the event loop, once for changes made together

  private:
    struct Phone;
    struct Seat {
        QString name;
        int score = 0;
        QString token;  // the phone that holds it, or last held it (a returning phone)
        Phone* phone = nullptr;
        SeatPhone state = SeatPhone::Free;
        qint64 awaySince = 0;
    };
    struct Turn {
        int id = 0;
        int seat = 0;
        bool open = false;
        bool answered = false;
        bool removalAsked = false;
        QJsonObject question;
        QList<int> removed;
        int left = 0;
    };

    qint64 Now() const;
    void OnWebSocket(QWebSocket* socket);
    void OnText(Phone* phone, const QString& text);
    void Handle(Phone* phone, const PhoneMessage& message);
    void HandleHello(Phone* phone, const PhoneMessage& message);
    void HandleTake(Phone* phone, int seat);
    void HandleTurnMessage(Phone* phone, const PhoneMessage& message);
    void Sweep();
    void Drop(Phone* phone, int closeCode, const QString& reason);
    void Forget(Phone* phone);
    void ReleaseSeat(Phone* phone, bool away);
    void Refuse(Phone* phone, const char* code, const QString& why, bool close);
    void Send(Phone* phone, const QJsonObject& message);
    void Broadcast(const QJsonObject& message);
    void BroadcastSeats();
    void NoteSeatsChanged();
    QJsonObject Snapshot() const;
    QJsonArray SeatsJson() const;
    int WelcomedCount() const;

    PhoneTiming timing_;
    QElapsedTimer clock_;
    PhoneHttpServer* http_;
    QTimer* sweep_;
    QString errorText_;
    QString roomCode_;
    std::vector<Seat> seats_;
    std::vector<std::unique_ptr<Phone>> phones_;
    WrongCodeBans bans_;
    Turn turn_;
    QJsonObject lastResult_;
    QJsonObject end_;
    bool seatsChangedPending_ = false;
};

}  // namespace network
