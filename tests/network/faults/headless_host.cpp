// A server game without windows, for the network fault tests: the engine and the phone table
// played the way the game screen plays them. Each turn is "ask" through m1::SendCommand,
// published to the phones; the turn's clock ticks once a second and its end sends "answer 5"
// (a time-out, wrong); an answer or a removal from the seat's phone is judged by "answer N" or
// "gethelp" and published. Nobody sits at this computer, so a seat without a phone runs out of
// time. Every step goes to a log of JSON lines that the tests read.
//
// headless_host --game-dir DIR --players A,B --info FILE --log FILE [--turn-seconds 45]
//               [--removals 1] [--wait-seats N] [--wait-max S] [--linger S] [--max-seconds S]
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <cstdio>

#include "engine/NameField.h"
#include "engine/NumberText.h"
#include "engine/Replies.h"
#include "engine/TextFile.h"
#include "engine/m1.h"
#include "network/PhoneTable.h"

namespace {

// A missing field gives an empty text. Where a field is needed to go on, the code uses fields.at()
// instead, which throws on a reply that is too short.
QString Field(const std::vector<std::string>& fields, size_t index) {
    return index < fields.size() ? QString::fromStdString(fields[index]) : QString();
}

QString PhoneText(network::PhoneTable::SeatPhone phone) {
    switch (phone) {
        case network::PhoneTable::SeatPhone::Joined:
            return QStringLiteral("joined");
        case network::PhoneTable::SeatPhone::Away:
            return QStringLiteral("away");
        // Free leaves the switch to the common return at the end. With no default, a compiler can
        // warn when the enum gains a value.
        case network::PhoneTable::SeatPhone::Free:
            break;
    }
    return QStringLiteral("free");
}

// Everything runs on one event loop: Begin leads to WaitForSeats, then Ask opens a turn, and the
// clock or a phone's signal ends it in Judge, which calls Ask again or Finish. As no two steps
// overlap, the fields need no locks.
class HeadlessHost : public QObject {
  public:
    struct Options {
        QStringList players;
        int turnSeconds = 45;
        int removals = 1;
        // Seats 1 to N must be joined before the first question; with 0 the game starts at once.
        int waitSeats = 0;
        int waitMaxSeconds = 30;
        int lingerSeconds = 3;
        QString infoPath;
        QString logPath;
    };

    explicit HeadlessHost(Options options) : options_(std::move(options)) {
        log_.setFileName(options_.logPath);
        clock_.setInterval(1000);
        connect(&clock_, &QTimer::timeout, this, &HeadlessHost::Tick);
        connect(&table_, &network::PhoneTable::AnswerFromPhone, this, &HeadlessHost::PhoneAnswer);
        connect(&table_, &network::PhoneTable::RemovalFromPhone, this, &HeadlessHost::PhoneRemoval);
        connect(&table_, &network::PhoneTable::SeatsChanged, this, &HeadlessHost::LogSeats);
    }

    // The table's last signals (its connections closing) must not reach a host half torn down.
    ~HeadlessHost() override {
        // Disconnecting comes before Stop, because Stop closes connections and changes seats,
        // which would call LogSeats. Members declared after table_, such as log_ and lastPhones_,
        // are destroyed before it, so a later signal would use dead objects.
        disconnect(&table_, nullptr, this, nullptr);
        table_.Stop();
    }

    bool Begin() {
        // The log is opened first, since the table's signals and a failed start are written to it.
        // It is appended to, so a second run with the same file adds its lines after the first.
        if (!log_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
            std::fprintf(stderr, "cannot write the log %s\n", qPrintable(options_.logPath));
            return false;
        }
        // Element 0 is a filler that makes a seat number usable as an index. With players A and B
        // the vector has 3 elements while PlayerCount is 2.
        m1::Players.assign(1, m1::PlayerRec{});
        for (const QString& name : options_.players) {
            m1::PlayerRec player;
            player.Name = name.toStdString();
            player.Helps = options_.removals;
            m1::Players.push_back(std::move(player));
        }
        m1::PlayerCount = static_cast<int32_t>(options_.players.size());
        // The engine keeps its state in globals, so the players, the rules and the base files set
        // by main are all in place before CreateQuest is called.
        m1::CurPlayer = 1;
        m1::CurQuestion = 1;
        m1::GameRules = {1, 2, 3, 0};
        m1::CreateQuest();
        // When this port is taken the table moves to a higher one, so from here on only
        // table_.Port() gives the real number.
        if (!table_.Start(47650)) {
            Write({{QStringLiteral("ev"), QStringLiteral("start failed")},
                   {QStringLiteral("why"), table_.ErrorText()}});
            return false;
        }
        table_.SetSeats(options_.players);
        QFile info(options_.infoPath);
        if (!info.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return false;
        }
        // The tests learn the port and code from this file, as neither is known beforehand. It is
        // written after the table has started, with content like {"port":47650,"code":"0427"}; the
        // code is text to keep a leading zero.
        info.write(QJsonDocument(QJsonObject{{QStringLiteral("port"), table_.Port()},
                                             {QStringLiteral("code"), table_.RoomCode()}})
                       .toJson(QJsonDocument::Compact));
        info.close();
        Write({{QStringLiteral("ev"), QStringLiteral("listening")},
               {QStringLiteral("port"), table_.Port()}});
        waitStarted_.start();
        // With no seats to wait for, this asks the first question straight away, before
        // app.exec(). The turn's clock starts to tick only once the event loop runs.
        WaitForSeats();
        return true;
    }

  private:
    // The players join before the first question, as at the join window; the game starts
    // without those who do not come in time.
    void WaitForSeats() {
        // Counted afresh at each look, so a phone that joined and dropped out again does not
        // count. Seats above waitSeats are not looked at.
        int joined = 0;
        for (int seat = 1; seat <= options_.waitSeats; ++seat) {
            joined += table_.PhoneOf(seat) == network::PhoneTable::SeatPhone::Joined ? 1 : 0;
        }
        // elapsed() is in milliseconds, so a limit of 30 seconds is compared as 30000. With
        // waitSeats 0 the first half is true at once.
        if (joined >= options_.waitSeats ||
            waitStarted_.elapsed() > options_.waitMaxSeconds * 1000) {
            Write({{QStringLiteral("ev"), QStringLiteral("start")},
                   {QStringLiteral("joined"), joined}});
            Ask();
            return;
        }
        // Looks again in 100 ms through the event loop. A loop that waited here would keep the
        // phones from joining at all.
        QTimer::singleShot(100, this, &HeadlessHost::WaitForSeats);
    }

    void Ask() {
        std::vector<std::string> fields;
        m1::SplitFields(m1::SendCommand("ask", ""), "|", fields);
        namespace field = m1::replies::question;
        // The host's own count for the log, from 1. It is separate from the turn number that the
        // table sends to the phones.
        ++turn_;
        seat_ = m1::LeadingWholeNumber(fields.at(field::kPlayer));
        QStringList answers;
        for (size_t i = 0; i < 4; ++i) {
            answers << Field(fields, field::kFirstAnswer + i);
        }
        // Kept as text past this call, because Finish shows it as the points of the winning
        // answer.
        price_ = Field(fields, field::kPoints);
        const int number = m1::LeadingWholeNumber(fields.at(field::kNumber));
        Write({{QStringLiteral("ev"), QStringLiteral("question")},
               {QStringLiteral("turn"), turn_},
               {QStringLiteral("seat"), seat_},
               {QStringLiteral("number"), number},
               {QStringLiteral("phone"), PhoneText(table_.PhoneOf(seat_))}});
        table_.PublishQuestion(seat_, number, price_, Field(fields, field::kText), answers,
                               Field(fields, field::kRemovalsLeft), options_.turnSeconds);
        timeLeft_ = options_.turnSeconds;
        // The turn opens after the question is published. No phone signal can slip in between,
        // since signals from the network wait for the event loop.
        open_ = true;
        clock_.start();
    }

    // With 45 seconds the ticks publish 44 down to 0, and the next one makes -1 and ends the turn.
    // The phones thus show 0 for a full second, and the turn ends on the 46th tick.
    void Tick() {
        --timeLeft_;
        if (timeLeft_ < 0) {
            // 5 is none of the four answers, and PhoneAnswer lets only 1 to 4 through, so in the
            // log it always comes with the source "timeout".
            Judge(5, QStringLiteral("timeout"));
            return;
        }
        table_.PublishTick(timeLeft_);
    }

    void PhoneAnswer(int seat, int answer) {
        // Every signal is logged: the table promises one per turn, from the seat whose turn it is.
        Write({{QStringLiteral("ev"), QStringLiteral("phone answer")},
               {QStringLiteral("turn"), turn_},
               {QStringLiteral("seat"), seat},
               {QStringLiteral("n"), answer},
               {QStringLiteral("open"), open_},
               {QStringLiteral("current"), seat_}});
        // Checked again here although the table promises it: a stray signal shows up in the log
        // but does not touch the game. The log line comes first, because Judge moves on to the
        // next turn before it returns.
        if (open_ && seat == seat_ && answer >= 1 && answer <= 4) {
            Judge(answer, QStringLiteral("phone"));
        }
    }

    // A removal leaves the turn open and the clock running, so the same seat still has to answer
    // in the time that is left.
    void PhoneRemoval(int seat) {
        Write({{QStringLiteral("ev"), QStringLiteral("phone removal")},
               {QStringLiteral("turn"), turn_},
               {QStringLiteral("seat"), seat},
               {QStringLiteral("open"), open_}});
        if (!open_ || seat != seat_) {
            return;
        }
        std::vector<std::string> fields;
        m1::SplitFields(m1::SendCommand("gethelp", ""), "|", fields);
        namespace field = m1::replies::removal;
        const QString removed = Field(fields, field::kRemoved);
        // The engine answers "-" when nothing was removed, and the table then gets slot 0, which
        // is no answer's number.
        const int slot = removed == QStringLiteral("-") ? 0 : m1::LeadingWholeNumber(fields[1]);
        table_.PublishRemoval(slot, Field(fields, field::kRemovalsLeft));
        Write({{QStringLiteral("ev"), QStringLiteral("removal")},
               {QStringLiteral("turn"), turn_},
               {QStringLiteral("removed"), slot}});
    }

    void Judge(int answer, const QString& source) {
        // The clock is stopped and the turn closed before the engine is asked, so neither a tick
        // nor a phone can judge the same question twice.
        clock_.stop();
        open_ = false;
        const int seat = seat_;
        std::vector<std::string> fields;
        m1::SplitFields(m1::SendCommand("answer", std::to_string(answer)), "|", fields);
        const std::string tag = fields.empty() ? std::string() : fields[0];
        // The score is read after the engine has judged, so the log shows it with this answer
        // already counted.
        QJsonObject judged{{QStringLiteral("ev"), QStringLiteral("judged")},
                           {QStringLiteral("turn"), turn_},
                           {QStringLiteral("seat"), seat},
                           {QStringLiteral("n"), answer},
                           {QStringLiteral("source"), source},
                           {QStringLiteral("score"), m1::Players[seat].Score}};
        // The winning reply has its own layout, so it must be recognised before any field is read
        // by the names of the ordinary one. Finish opens no new turn, and the game ends here.
        if (tag == m1::replies::kWinnerTag) {
            judged.insert(QStringLiteral("right"), true);
            Write(judged);
            Finish(fields);
            return;
        }
        namespace field = m1::replies::answer;
        const QString earned = Field(fields, field::kPointsEarned);
        // The engine writes "-" for the points of a wrong answer, and a time-out takes this path
        // as well.
        const bool right = earned != QStringLiteral("-");
        judged.insert(QStringLiteral("right"), right);
        Write(judged);
        const QString score = Field(fields, field::kScore);
        const QString nextName =
            QString::fromStdString(m1::NameFromField(fields.at(field::kNextPlayer)));
        const QString next = Field(fields, field::kNextNumber);
        QString text = right ? QStringLiteral("Вы ответили правильно!\nВы получили баллов: ") +
                                   earned + QStringLiteral("\n\nВаши баллы: ") + score
                             : QStringLiteral("Вы ответили неправильно!\nВаши баллы: ") + score;
        text += QStringLiteral("\n\nТеперь на вопрос #") + next + QStringLiteral(" отвечает ") +
                nextName;
        // The phones get the result, then the new scores, then the next question, so a page can
        // show how the turn ended before the next one replaces it.
        table_.PublishResult(seat, right, earned, score.toInt(), text, next.toInt(), nextName);
        table_.PublishScores(Scores());
        // Ask only publishes and starts the clock, then returns, so the calls do not pile up from
        // turn to turn.
        Ask();
    }

    void Finish(const std::vector<std::string>& fields) {
        const int seat = seat_;
        // In the winning reply field 1 is the winner's name and field 2 the score.
        const QString winner = QString::fromStdString(m1::NameFromField(fields.at(1)));
        const int winnerScore = m1::LeadingWholeNumber(fields.at(2));
        const int score = m1::Players[seat].Score;
        // The last turn gets an ordinary result before the end is announced, with price_ from Ask
        // as its points. There is no next player, so the name is empty.
        table_.PublishResult(seat, true, price_, score,
                             QStringLiteral("Вы ответили правильно!\nВы получили баллов: ") +
                                 price_ + QStringLiteral("\n\nВаши баллы: ") +
                                 QString::number(score),
                             16, QString());
        table_.PublishScores(Scores());
        const QString text = QStringLiteral("Игра окончена\nПобедил игрок '") + winner +
                             QStringLiteral("' c результатом ") + QString::number(winnerScore);
        table_.PublishEnd(winner, winnerScore, text);
        QJsonArray scores;
        for (int s : Scores()) {
            scores.append(s);
        }
        Write({{QStringLiteral("ev"), QStringLiteral("end")},
               {QStringLiteral("winner"), winner},
               {QStringLiteral("score"), winnerScore},
               {QStringLiteral("scores"), scores}});
        // The last messages need time to cross a slow network before the connections close.
        QTimer::singleShot(options_.lingerSeconds * 1000, this, [this] {
            table_.Stop();
            Write({{QStringLiteral("ev"), QStringLiteral("stopped")}});
            QCoreApplication::exit(0);
        });
    }

    // Starts at 1 to leave out the filler, so the first score belongs to seat 1.
    QList<int> Scores() const {
        QList<int> scores;
        for (int32_t i = 1; i <= m1::PlayerCount; ++i) {
            scores << m1::Players[static_cast<size_t>(i)].Score;
        }
        return scores;
    }

    void LogSeats() {
        QJsonArray phones;
        for (int seat = 1; seat <= m1::PlayerCount; ++seat) {
            phones.append(PhoneText(table_.PhoneOf(seat)));
        }
        // The signal may come without a change in any seat's state, and the same list is not
        // logged twice. A line holds one word per seat, such as ["joined","free"]. lastPhones_
        // starts empty, so the first call always writes.
        if (phones == lastPhones_) {
            return;
        }
        lastPhones_ = phones;
        Write(
            {{QStringLiteral("ev"), QStringLiteral("seats")}, {QStringLiteral("phones"), phones}});
    }

    void Write(QJsonObject event) {
        // Seconds with the milliseconds as a fraction: 1500 ms becomes 1.5. The event is passed by
        // value, so the caller's object does not get this field.
        event.insert(QStringLiteral("at"), double(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
        log_.write(QJsonDocument(event).toJson(QJsonDocument::Compact) + '\n');
        // Flushed after each line, so the tests can read the log while the game runs and the lines
        // remain if the process is killed.
        log_.flush();
    }

    Options options_;
    network::PhoneTable table_;
    QTimer clock_;
    QFile log_;
    QElapsedTimer waitStarted_;
    QJsonArray lastPhones_;
    QString price_;
    int turn_ = 0;
    int seat_ = 0;
    int timeLeft_ = 0;
    // True from the end of Ask until Judge begins; outside that, answers and removals are logged
    // but not played.
    bool open_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption gameDir(QStringLiteral("game-dir"),
                                     QStringLiteral("folder with base/"), QStringLiteral("dir"));
    const QCommandLineOption players(QStringLiteral("players"), QStringLiteral("names, by commas"),
                                     QStringLiteral("names"));
    const QCommandLineOption info(QStringLiteral("info"), QStringLiteral("port and code go here"),
                                  QStringLiteral("file"));
    const QCommandLineOption log(QStringLiteral("log"), QStringLiteral("the log"),
                                 QStringLiteral("file"));
    const QCommandLineOption turnSeconds(QStringLiteral("turn-seconds"),
                                         QStringLiteral("a turn's time"), QStringLiteral("s"),
                                         QStringLiteral("45"));
    const QCommandLineOption removals(QStringLiteral("removals"),
                                      QStringLiteral("removals of each player"),
                                      QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption waitSeats(QStringLiteral("wait-seats"),
                                       QStringLiteral("seats 1..N to wait for"),
                                       QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption waitMax(QStringLiteral("wait-max"), QStringLiteral("longest wait"),
                                     QStringLiteral("s"), QStringLiteral("30"));
    const QCommandLineOption linger(QStringLiteral("linger"),
                                    QStringLiteral("seconds between the end and the stop"),
                                    QStringLiteral("s"), QStringLiteral("3"));
    const QCommandLineOption maxSeconds(QStringLiteral("max-seconds"),
                                        QStringLiteral("the longest the game may take"),
                                        QStringLiteral("s"), QStringLiteral("170"));
    parser.addOptions({gameDir, players, info, log, turnSeconds, removals, waitSeats, waitMax,
                       linger, maxSeconds});
    // Ends the program by itself on an unknown option or one without its value, so the checks
    // below deal only with options left out.
    parser.process(app);
    // The working folder changes here, before the info and log files are opened, so relative paths
    // for them are taken from the game folder. Exit code 2 means a wrong call or folder, 1 a
    // failed start or a game out of time, 0 a finished game.
    if (!parser.isSet(gameDir) || !parser.isSet(players) || !parser.isSet(info) ||
        !parser.isSet(log) || !QDir::setCurrent(parser.value(gameDir))) {
        std::fprintf(stderr,
                     "usage: headless_host --game-dir DIR --players A,B --info F --log F\n");
        return 2;
    }
    // The first base of base/list.txt, as the selection screen offers it first.
    const auto bases = m1::ReadTextLines("base\\list.txt");
    if (!bases || bases->empty()) {
        std::fprintf(stderr, "no base/list.txt in the game folder\n");
        return 2;
    }
    std::vector<std::string> fields;
    m1::SplitFields(bases->front(), "|", fields);
    // The second field of the line lists the files with colons between them: "Name|a:b" gives a
    // and b. A line without "|" passes on an empty text instead of reading past the end.
    m1::SplitFields(fields.size() > 1 ? fields[1] : std::string(), ":", m1::BaseFiles);

    HeadlessHost::Options options;
    // The order of the names is the order of the seats: "A,B" puts A on seat 1 and B on seat 2. A
    // name cannot contain a comma.
    options.players = parser.value(players).split(QLatin1Char(','));
    // toInt() gives 0 for text that is not a number. With 0 seconds a turn ends on its first tick.
    options.turnSeconds = parser.value(turnSeconds).toInt();
    options.removals = parser.value(removals).toInt();
    options.waitSeats = parser.value(waitSeats).toInt();
    options.waitMaxSeconds = parser.value(waitMax).toInt();
    options.lingerSeconds = parser.value(linger).toInt();
    options.infoPath = parser.value(info);
    options.logPath = parser.value(log);
    HeadlessHost host(options);
    // The host has already written the reason to stderr or the log where it gives one, so only the
    // exit code is left to set.
    if (!host.Begin()) {
        return 1;
    }
    // A bound on the whole game: a test never waits on a host that hangs.
    QTimer::singleShot(parser.value(maxSeconds).toInt() * 1000, &app, [] {
        std::fprintf(stderr, "the game ran out of time\n");
        QCoreApplication::exit(1);
    });
    return app.exec();
}
