// How the game screen shows the engine's replies and plays one answer.
#include <QFontMetrics>

#include "engine/NumberText.h"
#include "engine/m1.h"
#include "platform/FormRegistry.h"
#include "platform/MessageBox.h"
#include "platform/Twips.h"
#include "screens/ShowDlg.h"
#include "screens/frmBrivlo.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The scoreboard's lines must end inside its panel of the window's picture.
constexpr int kScoreboardRightTwips = 7500;

// A field the reply lacks reads as empty text; the engine always sends them all.
QString Field(const std::vector<std::string>& fields, size_t index) {
    return index < fields.size() ? QString::fromStdString(fields[index]) : QString();
}

int32_t WholeNumber(const std::vector<std::string>& fields, size_t index) {
    return index < fields.size() ? m1::LeadingWholeNumber(fields[index]) : 0;
}

QString PlayerName(int32_t slot) {
    return slot >= 0 && slot < static_cast<int32_t>(m1::Players.size())
               ? QString::fromStdString(m1::Players[slot].Name)
               : QString();
}

// A name too long for its line, which would push the score out of sight, is shortened with
// "…" here, and only here: everywhere else it is shown and played in full.
QString FittedName(const QString& head, const QString& name, const QString& tail,
                   const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(head + name + tail) <= width) {
        return name;
    }
    int room = width - metrics.horizontalAdvance(head) - metrics.horizontalAdvance(tail);
    QString shortened = metrics.elidedText(name, Qt::ElideRight, room);
    // The whole line may measure a little wider than its parts (kerning); give way a pixel
    // at a time.
    while (room > 0 && metrics.horizontalAdvance(head + shortened + tail) > width) {
        shortened = metrics.elidedText(name, Qt::ElideRight, --room);
    }
    return shortened;
}

QString Scoreboard(int32_t answering, const QFontMetrics& metrics, int width) {
    QString board;
    const int32_t count = m1::PlayerCount;
    for (int32_t i = 1; i <= count && i < static_cast<int32_t>(m1::Players.size()); ++i) {
        const QString head = (i == answering ? QStringLiteral("*") : QString()) +
                             QString::number(i) + QStringLiteral(".");
        const QString tail = QStringLiteral(" ") + QString::number(m1::Players[i].Score);
        board += head + FittedName(head, PlayerName(i), tail, metrics, width) + tail + kCrLf;
    }
    return board;
}

}  // namespace

void frmBrivlo::HandleReply(const std::string& reply) {
    std::vector<std::string> fields;
    m1::SplitFields(reply, "|", fields);
    const QString kind = Field(fields, 0);
    if (kind == QStringLiteral("%ubrat%")) {
        ShowRemoval(fields);
    } else if (kind == QStringLiteral("%vopr%")) {
        ShowQuestion(fields);
    } else if (kind == QStringLiteral("%answer%")) {
        ShowAnswerResult(fields);
    } else if (kind == QStringLiteral("%win%")) {
        ShowWinner(fields);
    }
}

void frmBrivlo::ShowRemoval(const std::vector<std::string>& fields) {
    if (Field(fields, 1) != QStringLiteral("-")) {
        const int32_t n = WholeNumber(fields, 1);
        if (n >= 1 && n <= 4) {
            cmd[n]->setCaption(QString());
        }
    }
    Label4->setText(Field(fields, 2));
}

void frmBrivlo::ShowQuestion(const std::vector<std::string>& fields) {
    TimeLeft = 45;
    EnableTimer();
    const int32_t answering = WholeNumber(fields, 1);
    Label5->setText(QStringLiteral("Вопрос для ") + PlayerName(answering) + kCrLf + kCrLf +
                    QStringLiteral("Вопрос #") + Field(fields, 8) + kCrLf + kCrLf +
                    Field(fields, 2));
    Label1->setText(QStringLiteral("Вопрос ") + Field(fields, 8) + QStringLiteral(" из 15"));
    Label2->setText(QStringLiteral("Цена вопроса: ") + Field(fields, 7));
    Label4->setText(Field(fields, 9));
    const int boardWidth = platform::Px(kScoreboardRightTwips) - Label3->x();
    Label3->setText(Scoreboard(answering, Label3->fontMetrics(), boardWidth));
    Label3->adjustSize();
    for (int i = 1; i <= 4; ++i) {
        cmd[i]->setCaption(Field(fields, i + 2));
    }
}

void frmBrivlo::ShowAnswerResult(const std::vector<std::string>& fields) {
    Timer1->stop();
    QString text;
    int style;
    if (Field(fields, 1) == QStringLiteral("-")) {
        style = platform::kMsgCritical;
        text = QStringLiteral("Вы ответили неправильно!") + kCrLf + QStringLiteral("Ваши баллы: ") +
               Field(fields, 2) + kCrLf + kCrLf;
    } else {
        style = platform::kMsgInformation;
        text = QStringLiteral("Вы ответили правильно!") + kCrLf +
               QStringLiteral("Вы получили баллов: ") + Field(fields, 1) + kCrLf + kCrLf +
               QStringLiteral("Ваши баллы: ") + Field(fields, 2) + kCrLf + kCrLf;
    }
    text += kCrLf + kCrLf + QStringLiteral("Теперь на вопрос #") + Field(fields, 3) +
            QStringLiteral(" отвечает ") + Field(fields, 4);
    platform::MsgBox(text, style, QStringLiteral("Ответ"));
}

void frmBrivlo::ShowWinner(const std::vector<std::string>& fields) {
    Timer1->stop();
    GameOver = 1;
    // The "c" after the apostrophe is the Latin letter, as the game has always shown it.
    ShowDlg(QStringLiteral("Победил игрок '") + Field(fields, 1) +
                QStringLiteral("' c результатом ") + Field(fields, 2),
            QStringLiteral("Победа!"));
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
    SubmitAnswer(index);
    if (GameOver != 1) {
        Label7->setText(QString());
    }
}
