// How the game screen shows the engine's replies and plays one answer.
#include <QFontMetrics>
#include <functional>

#include "engine/NameField.h"
#include "engine/NumberText.h"
#include "engine/Replies.h"
#include "engine/m1.h"
#include "look/GameScreenLayout.h"
#include "platform/FormRegistry.h"
#include "platform/MessageBox.h"
#include "platform/Twips.h"
#include "screens/IsolatedName.h"
#include "screens/ShowDlg.h"
#include "screens/frmBrivlo.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kNone =
    QString::fromUtf8(m1::replies::kNone.data(), static_cast<qsizetype>(m1::replies::kNone.size()));

// The scoreboard's lines must end inside its panel of the window's picture.
constexpr int kScoreboardRightTwips = 7500;

// How long the «Ответ» box of a phone's turn stays up: the phones show the result at once, and
// a game played from phones alone must not wait for someone at the computer.
constexpr int kPhoneResultShownMs = 5000;

// A field the reply lacks reads as empty text; the engine always sends them all.
QString Field(const std::vector<std::string>& fields, size_t index) {
    return index < fields.size() ? QString::fromStdString(fields[index]) : QString();
}

// A name as the engine wrote it into a field: exactly as the player typed it.
QString NameField(const std::vector<std::string>& fields, size_t index) {
    return index < fields.size() ? QString::fromStdString(m1::NameFromField(fields[index]))
                                 : QString();
}

int32_t WholeNumber(const std::vector<std::string>& fields, size_t index) {
    return index < fields.size() ? m1::LeadingWholeNumber(fields[index]) : 0;
}

QString PlayerName(int32_t slot) {
    return slot >= 0 && slot < static_cast<int32_t>(m1::Players.size())
               ? QString::fromStdString(m1::Players[slot].Name)
               : QString();
}

// The name isolated in its line. A name too long for its line, which would push the score out
// of sight, is shortened with "…" here, and only here: everywhere else it is shown and played
// in full.
QString FittedName(const QString& head, const QString& name, const QString& tail,
                   const QFontMetrics& metrics, int width) {
    const QString whole = screens::IsolatedName(name);
    if (metrics.horizontalAdvance(head + whole + tail) <= width) {
        return whole;
    }
    int room = width - metrics.horizontalAdvance(head) - metrics.horizontalAdvance(tail);
    QString shortened = screens::IsolatedName(metrics.elidedText(name, Qt::ElideRight, room));
    // The whole line may measure a little wider than its parts (kerning); give way a pixel
    // at a time.
    while (room > 0 && metrics.horizontalAdvance(head + shortened + tail) > width) {
        shortened = screens::IsolatedName(metrics.elidedText(name, Qt::ElideRight, --room));
    }
    return shortened;
}

QString Scoreboard(int32_t answering, const std::function<QString(int32_t)>& phoneMark,
                   const QFontMetrics& metrics, int width) {
    QString board;
    const int32_t count = m1::PlayerCount;
    for (int32_t i = 1; i <= count && i < static_cast<int32_t>(m1::Players.size()); ++i) {
        const QString head = (i == answering ? QStringLiteral("*") : QString()) +
                             QString::number(i) + QStringLiteral(".");
        // A seat's phone mark stands after the name, which gives way to it as to the score.
        const QString tail =
            phoneMark(i) + QStringLiteral(" ") + QString::number(m1::Players[i].Score);
        board += head + FittedName(head, PlayerName(i), tail, metrics, width) + tail + kCrLf;
    }
    return board;
}

}  // namespace

void frmBrivlo::HandleReply(const std::string& reply) {
    std::vector<std::string> fields;
    m1::SplitFields(reply, "|", fields);
    const std::string kind = fields.empty() ? std::string() : fields[m1::replies::kTag];
    if (kind == m1::replies::kRemovalTag) {
        ShowRemoval(fields);
    } else if (kind == m1::replies::kQuestionTag) {
        ShowQuestion(fields);
    } else if (kind == m1::replies::kAnswerTag) {
        ShowAnswerResult(fields);
    } else if (kind == m1::replies::kWinnerTag) {
        ShowWinner(fields);
    }
}

void frmBrivlo::ShowRemoval(const std::vector<std::string>& fields) {
    namespace field = m1::replies::removal;
    if (Field(fields, field::kRemoved) != kNone) {
        const int32_t n = WholeNumber(fields, field::kRemoved);
        if (n >= 1 && n <= 4) {
            cmd[n]->setCaption(QString());
        }
    }
    Label4->setText(Field(fields, field::kRemovalsLeft));
    PublishRemoval(fields);
}

void frmBrivlo::ShowQuestion(const std::vector<std::string>& fields) {
    namespace field = m1::replies::question;
    TimeLeft = 45;
    EnableTimer();
    const int32_t answering = WholeNumber(fields, field::kPlayer);
    answering_ = answering;
    questionShown_ =
        gamescreen::QuestionAsShown(screens::IsolatedName(PlayerName(answering)),
                                    Field(fields, field::kNumber), Field(fields, field::kText));
    ShowWhoAnswers();
    Label1->setText(QStringLiteral("Вопрос ") + Field(fields, field::kNumber) +
                    QStringLiteral(" из 15"));
    Label2->setText(QStringLiteral("Цена вопроса: ") + Field(fields, field::kPoints));
    Label4->setText(Field(fields, field::kRemovalsLeft));
    RebuildScoreboard();
    for (int i = 1; i <= 4; ++i) {
        cmd[i]->setCaption(Field(fields, field::kFirstAnswer + static_cast<size_t>(i) - 1));
    }
    PublishQuestion(fields);
}

void frmBrivlo::RebuildScoreboard() {
    const int boardWidth = platform::Px(kScoreboardRightTwips) - Label3->x();
    const auto phoneMark = [this](int32_t seat) {
        if (!phones_) {
            return QString();
        }
        switch (phones_->PhoneOf(seat)) {
            case network::PhoneTable::SeatPhone::Joined:
                return QStringLiteral(" (тел.)");
            case network::PhoneTable::SeatPhone::Away:
                return QStringLiteral(" (нет связи)");
            case network::PhoneTable::SeatPhone::Free:
                break;
        }
        return QString();
    };
    Label3->setText(Scoreboard(answering_, phoneMark, Label3->fontMetrics(), boardWidth));
    Label3->adjustSize();
}

void frmBrivlo::ShowAnswerResult(const std::vector<std::string>& fields) {
    namespace field = m1::replies::answer;
    Timer1->stop();
    QString text;
    int style;
    if (Field(fields, field::kPointsEarned) == kNone) {
        style = platform::kMsgCritical;
        text = QStringLiteral("Вы ответили неправильно!") + kCrLf + QStringLiteral("Ваши баллы: ") +
               Field(fields, field::kScore) + kCrLf + kCrLf;
    } else {
        style = platform::kMsgInformation;
        text = QStringLiteral("Вы ответили правильно!") + kCrLf +
               QStringLiteral("Вы получили баллов: ") + Field(fields, field::kPointsEarned) +
               kCrLf + kCrLf + QStringLiteral("Ваши баллы: ") + Field(fields, field::kScore) +
               kCrLf + kCrLf;
    }
    text += kCrLf + kCrLf + QStringLiteral("Теперь на вопрос #") +
            Field(fields, field::kNextNumber) + QStringLiteral(" отвечает ") +
            screens::IsolatedName(NameField(fields, field::kNextPlayer));
    PublishResult(fields, text);
    PublishScores();
    platform::MsgBox(text, style, QStringLiteral("Ответ"),
                     SeatAnswersFromPhone(answering_) ? kPhoneResultShownMs : 0);
}

void frmBrivlo::ShowWinner(const std::vector<std::string>& fields) {
    Timer1->stop();
    GameOver = 1;
    // The "c" after the apostrophe is the Latin letter, as the game has always shown it.
    const QString text = QStringLiteral("Победил игрок '") +
                         screens::IsolatedName(NameField(fields, m1::replies::winner::kName)) +
                         QStringLiteral("' c результатом ") +
                         Field(fields, m1::replies::winner::kScore);
    PublishScores();
    PublishWinner(fields, text);
    ShowDlg(text, QStringLiteral("Победа!"));
}

void frmBrivlo::SubmitAnswer(int answer) {
    HandleReply(m1::SendCommand("answer", std::to_string(answer)));
    if (GameOver == 1) {
        platform::forms::ShowMinimized(QStringLiteral("frmLogo"));
        platform::forms::Unload(this);
        return;
    }
    HandleReply(m1::SendCommand("ask", ""));
}

void frmBrivlo::cmd_Click(int index) {
    if (SeatAnswersFromPhone(answering_)) {
        return;  // this turn is answered from the seat's phone
    }
    PlayAnswer(index);
}

void frmBrivlo::PlayAnswer(int index) {
    SubmitAnswer(index);
    if (GameOver != 1) {
        Label7->setText(QString());
    }
}
