// The game screen as the host of a server game: it starts the table of the phones, tells them
// every step the screen shows, and takes a seat's answer from its phone the way of a click.
// The engine alone judges; a phone only chooses, on its own seat's open turn.
#include <QApplication>
#include <QTimer>

#include "engine/NameField.h"
#include "engine/NumberText.h"
#include "engine/Replies.h"
#include "engine/m1.h"
#include "platform/FormRegistry.h"
#include "platform/MessageBox.h"
#include "screens/GameType.h"
#include "screens/LikelyJoinAddress.h"
#include "screens/PlaceApart.h"
#include "screens/frmBrivlo.h"
#include "screens/frmJoin.h"

namespace {

// Longer than the table waits for a phone to answer the closing handshake.
constexpr int kClosingHandshakeMs = 3000;

QString Field(const std::vector<std::string>& fields, size_t index) {
    return index < fields.size() ? QString::fromStdString(fields[index]) : QString();
}

int32_t WholeNumber(const std::vector<std::string>& fields, size_t index) {
    return index < fields.size() ? m1::LeadingWholeNumber(fields[index]) : 0;
}

// The phones break lines at LF.
QString PhoneText(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

void frmBrivlo::StartPhoneServer() {
    if (screens::ChosenGameType() != screens::GameType::PhoneServer) {
        return;
    }
    auto* table = new network::PhoneTable(this);
    if (!table->Start(screens::kPhonePort)) {
        platform::MsgBox(QStringLiteral("Игру для телефонов открыть не удалось: ") +
                             table->ErrorText() +
                             QStringLiteral("\r\n\r\nИгра пойдёт за одним компьютером."),
                         platform::kMsgCritical);
        delete table;
        return;
    }
    QStringList names;
    const int32_t count = std::min<int32_t>(m1::PlayerCount, int32_t(m1::Players.size()) - 1);
    for (int32_t seat = 1; seat <= count; ++seat) {
        names << QString::fromStdString(m1::Players[seat].Name);
    }
    table->SetSeats(names);
    // Queued: the modal «Ответ» box of an answer must not open inside the table's own handling
    // of the message.
    connect(table, &network::PhoneTable::AnswerFromPhone, this, &frmBrivlo::PhoneAnswer,
            Qt::QueuedConnection);
    connect(table, &network::PhoneTable::RemovalFromPhone, this, &frmBrivlo::PhoneRemoval,
            Qt::QueuedConnection);
    connect(table, &network::PhoneTable::SeatsChanged, this, [this] {
        ShowWhoAnswers();
        RebuildScoreboard();
    });
    phones_ = table;
    mnuJoin = new QAction(QStringLiteral("Подключение телефонов…"), mnuCtx);
    mnuJoin->setObjectName(QStringLiteral("mnuJoin"));
    mnuCtx->insertAction(mnuCtx->actions().value(1), mnuJoin);
    connect(mnuJoin, &QAction::triggered, this, &frmBrivlo::mnuJoin_Click);
}

void frmBrivlo::EndPhoneServer(bool hostEnded) {
    if (!phones_) {
        return;
    }
    network::PhoneTable* table = phones_;
    phones_ = nullptr;
    if (hostEnded) {
        table->PublishHostEnded();
    }
    table->Stop();
    // The phones get the end and the closing handshake first: gone at once, the table would
    // cut their connections and take the last messages with it.
    table->setParent(QCoreApplication::instance());
    QTimer::singleShot(kClosingHandshakeMs, table, &QObject::deleteLater);
    if (platform::Form* join = platform::forms::Find(QStringLiteral("frmJoin"))) {
        platform::forms::Unload(join);
    }
}

void frmBrivlo::ShowJoinWindow() {
    if (!phones_) {
        return;
    }
    const bool opened = platform::forms::Find(QStringLiteral("frmJoin")) != nullptr;
    auto* join = qobject_cast<frmJoin*>(platform::forms::Load(QStringLiteral("frmJoin")));
    if (!join) {
        return;
    }
    join->Attach(phones_);
    join->show();
    join->raise();
    if (!opened) {
        // Beside the game screen, whose question, answers and scoreboard stay in view, and clear
        // of the start prompt in the middle of the screen, which comes up while players scan
        // the code.
        PlaceAtEdges(this, {Label5, Label3, cmd[1], cmd[2], cmd[3], cmd[4]}, join);
    }
}

void frmBrivlo::mnuJoin_Click() {
    ShowJoinWindow();
    if (QWidget* join = platform::forms::Find(QStringLiteral("frmJoin"))) {
        join->activateWindow();
    }
}

bool frmBrivlo::SeatAnswersFromPhone(int seat) const {
    return phones_ && seat >= 1 && phones_->AnsweredFromPhone(seat);
}

bool frmBrivlo::TurnIsOpen() const {
    // The clock runs only while the turn is played: not under the start prompt, a result box or
    // with the screen minimised.
    return GameOver == 0 && Timer1->isActive() && !QApplication::activeModalWidget();
}

void frmBrivlo::PhoneAnswer(int seat, int answer) {
    if (seat != answering_ || seat != m1::CurPlayer || answer < 1 || answer > 4 || !TurnIsOpen() ||
        !SeatAnswersFromPhone(seat)) {
        return;
    }
    PlayAnswer(answer);
}

void frmBrivlo::PhoneRemoval(int seat) {
    if (seat != answering_ || seat != m1::CurPlayer || !TurnIsOpen() ||
        !SeatAnswersFromPhone(seat)) {
        return;
    }
    HandleReply(m1::SendCommand("gethelp", ""));
}

void frmBrivlo::ShowWhoAnswers() {
    QString shown = questionShown_;
    if (SeatAnswersFromPhone(answering_)) {
        // In the empty line under the name, so the question keeps its place and its room.
        const qsizetype gap = shown.indexOf(QStringLiteral("\r\n\r\n"));
        if (gap >= 0) {
            shown.replace(gap, 4, QStringLiteral("\r\nОтвечает с телефона\r\n"));
        }
    }
    Label5->setText(shown);
}

void frmBrivlo::PublishQuestion(const std::vector<std::string>& fields) {
    namespace field = m1::replies::question;
    if (!fields.empty()) {
        lastQuestion_.number = WholeNumber(fields, field::kNumber);
        lastQuestion_.price = Field(fields, field::kPoints);
        lastQuestion_.text = Field(fields, field::kText);
        lastQuestion_.removalsLeft = Field(fields, field::kRemovalsLeft);
        lastQuestion_.answers.clear();
        for (size_t i = 0; i < 4; ++i) {
            lastQuestion_.answers << Field(fields, field::kFirstAnswer + i);
        }
    }
    if (phones_ && answering_ >= 1) {
        phones_->PublishQuestion(answering_, lastQuestion_.number, lastQuestion_.price,
                                 lastQuestion_.text, lastQuestion_.answers,
                                 lastQuestion_.removalsLeft);
    }
}

void frmBrivlo::PublishTick() {
    if (phones_) {
        phones_->PublishTick(TimeLeft);
    }
}

void frmBrivlo::PublishRemoval(const std::vector<std::string>& fields) {
    namespace field = m1::replies::removal;
    if (!phones_) {
        return;
    }
    const int32_t removed = WholeNumber(fields, field::kRemoved);
    phones_->PublishRemoval(removed >= 1 && removed <= 4 ? removed : 0,
                            Field(fields, field::kRemovalsLeft));
}

void frmBrivlo::PublishResult(const std::vector<std::string>& fields, const QString& text) {
    namespace field = m1::replies::answer;
    if (!phones_) {
        return;
    }
    const QString earned = Field(fields, field::kPointsEarned);
    const QString none = QString::fromUtf8(m1::replies::kNone.data(),
                                           static_cast<qsizetype>(m1::replies::kNone.size()));
    const std::string next = field::kNextPlayer < fields.size() ? fields[field::kNextPlayer] : "";
    phones_->PublishResult(answering_, earned != none, earned, WholeNumber(fields, field::kScore),
                           PhoneText(text), WholeNumber(fields, field::kNextNumber),
                           QString::fromStdString(m1::NameFromField(next)));
}

void frmBrivlo::PublishScores() {
    if (!phones_) {
        return;
    }
    QList<int> scores;
    const int32_t count = std::min<int32_t>(m1::PlayerCount, int32_t(m1::Players.size()) - 1);
    for (int32_t seat = 1; seat <= count; ++seat) {
        scores << m1::Players[seat].Score;
    }
    phones_->PublishScores(scores);
}

void frmBrivlo::PublishWinner(const std::vector<std::string>& fields, const QString& text) {
    namespace field = m1::replies::winner;
    if (!phones_) {
        return;
    }
    const std::string name = field::kName < fields.size() ? fields[field::kName] : "";
    phones_->PublishEnd(QString::fromStdString(m1::NameFromField(name)),
                        WholeNumber(fields, field::kScore),
                        QStringLiteral("Игра окончена\n") + PhoneText(text));
}
