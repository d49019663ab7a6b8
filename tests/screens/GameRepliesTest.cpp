// The game screen's handling of the engine's replies and the road of one answer.
#include <QApplication>
#include <QLabel>
#include <QPointer>

#include "engine/m1.h"
#include "platform/FormRegistry.h"
#include "screens/frmBrivlo.h"
#include "tests/screens/GameScreenFixture.h"
#include "tests/support/TestSeams.h"

namespace {

using gamescreen::TierAnswer;
using gamescreen::TierQuestion;
using testsupport::MessageBoxes;

// A name as the game shows it inside a text: between a first-strong isolate and its pop.
QString Isolated(const QString& name) {
    return QChar(0x2068) + name + QChar(0x2069);
}

class GameRepliesTest : public gamescreen::GameFolderTest {
  protected:
    frmBrivlo* OpenGame(const std::vector<std::string>& names,
                        std::array<int32_t, 4> rules = {1, 2, 3, 0}) {
        StartGame(names, rules);
        return static_cast<frmBrivlo*>(platform::forms::Load(QStringLiteral("frmBrivlo")));
    }

    static std::vector<QString> Captions(const frmBrivlo* form) {
        return {form->cmd[1]->Caption(), form->cmd[2]->Caption(), form->cmd[3]->Caption(),
                form->cmd[4]->Caption()};
    }
};

// A question reply writes who answers, the question, its number and value, the removals left,
// the scoreboard and all four answers, and starts a fresh 45 seconds.
TEST_F(GameRepliesTest, QuestionReplyFillsTheScreen) {
    frmBrivlo* form = OpenGame({"Аня", "Боря", "Вика"});
    m1::Players[1].Score = 4;
    m1::Players[3].Score = 12;
    form->cmd[3]->setCaption(QString());  // as after a removal
    form->TimeLeft = 7;
    form->Timer1->stop();

    form->HandleReply("%vopr%|2|Где?|Тут|Там|Здесь|Нигде|3|7|1");

    EXPECT_EQ(form->Label5->text(),
              "Вопрос для " + Isolated("Боря") + "\r\n\r\nВопрос #7\r\n\r\nГде?");
    EXPECT_EQ(form->Label1->text(), "Вопрос 7 из 15");
    EXPECT_EQ(form->Label2->text(), "Цена вопроса: 3");
    EXPECT_EQ(form->Label4->text(), "1");
    EXPECT_EQ(form->Label3->text(), "1." + Isolated("Аня") + " 4\r\n*2." + Isolated("Боря") +
                                        " 0\r\n3." + Isolated("Вика") + " 12\r\n");
    EXPECT_EQ(Captions(form), (std::vector<QString>{"Тут", "Там", "Здесь", "Нигде"}));
    EXPECT_EQ(form->TimeLeft, 45);
    EXPECT_TRUE(form->Timer1->isActive());
}

// With eight players the scoreboard has eight lines, each ended by CR LF, and only the
// answering player's line carries the marker.
TEST_F(GameRepliesTest, EightPlayerScoreboardMarksOnlyTheAnsweringPlayer) {
    frmBrivlo* form = OpenGame({"П1", "П2", "П3", "П4", "П5", "П6", "П7", "П8"});
    form->HandleReply("%vopr%|8|В?|1|2|3|4|1|1|3");

    const QString board = form->Label3->text();
    ASSERT_TRUE(board.endsWith("\r\n"));
    const QStringList lines = board.chopped(2).split("\r\n");
    ASSERT_EQ(lines.size(), 8);
    for (int i = 0; i < 8; ++i) {
        const QString plain =
            QStringLiteral("%1.").arg(i + 1) + Isolated(QStringLiteral("П%1").arg(i + 1)) + " 0";
        EXPECT_EQ(lines[i], i == 7 ? "*" + plain : plain);
    }
    EXPECT_EQ(board.count('*'), 1);
}

// A name too long for the scoreboard is shortened there with "…", so that its score stays in
// the panel; the question area names the player in full, and short names stay whole.
TEST_F(GameRepliesTest, LongNameIsShortenedOnlyOnTheScoreboard) {
    const std::string longName = "Зиновий Петрович Длинноимённый-Старший";
    frmBrivlo* form = OpenGame({"Аня", longName});
    m1::Players[2].Score = 12;
    form->HandleReply("%vopr%|2|Где?|Тут|Там|Здесь|Нигде|3|7|1");

    EXPECT_EQ(form->Label5->text(), "Вопрос для " + Isolated(QString::fromStdString(longName)) +
                                        "\r\n\r\nВопрос #7\r\n\r\nГде?");
    const QStringList lines = form->Label3->text().split("\r\n");
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "1." + Isolated("Аня") + " 0");
    EXPECT_TRUE(lines[1].startsWith("*2." + Isolated("Зиновий").chopped(1)))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(Isolated("…").mid(1) + " 12")) << lines[1].toStdString();
    // The line ends inside the scoreboard's panel, which ends 500 pixels into the window.
    EXPECT_LE(form->Label3->x() + form->Label3->fontMetrics().horizontalAdvance(lines[1]), 500);
    EXPECT_LE(form->Label3->geometry().right(), 500);
    EXPECT_EQ(m1::Players[2].Name, longName);
}

// A removal reply blanks the named button (again, if it is blank already) and shows the
// removals left; "-" changes no button; the turn timer is left alone.
TEST_F(GameRepliesTest, RemovalRepliesBlankOneButtonAndShowTheCount) {
    frmBrivlo* form = OpenGame({"Аня", "Боря"});
    const std::vector<QString> full{TierAnswer(1, 1), TierAnswer(1, 2), TierAnswer(1, 3),
                                    TierAnswer(1, 4)};
    ASSERT_EQ(Captions(form), full);
    const struct {
        const char* reply;
        std::vector<QString> captions;
        const char* label4;
    } steps[] = {
        {"%ubrat%|-|-", full, "-"},
        {"%ubrat%|3|2", {full[0], full[1], "", full[3]}, "2"},
        {"%ubrat%|3|1", {full[0], full[1], "", full[3]}, "1"},
        {"%ubrat%|1|0", {"", full[1], "", full[3]}, "0"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.reply);
        form->HandleReply(step.reply);
        EXPECT_EQ(Captions(form), step.captions);
        EXPECT_EQ(form->Label4->text(), step.label4);
        EXPECT_TRUE(form->Timer1->isActive());
    }
}

// A reply of no known kind (the tag is compared exactly) changes nothing on the screen.
TEST_F(GameRepliesTest, UnknownRepliesChangeNothing) {
    frmBrivlo* form = OpenGame({"Аня", "Боря"});
    const auto snapshot = [form] {
        return std::vector<QString>{form->Label1->text(),    form->Label2->text(),
                                    form->Label3->text(),    form->Label4->text(),
                                    form->Label5->text(),    form->Label7->text(),
                                    form->cmd[1]->Caption(), form->cmd[4]->Caption()};
    };
    const auto before = snapshot();
    for (const char* reply : {"", "%VOPR%|2|x|a|b|c|d|1|2|3", "vopr|2|x|a|b|c|d|1|2|3",
                              "%ubrat% |1|0", "%answer|-|0|1|Аня", "%Win%|Аня|3"}) {
        form->HandleReply(reply);
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(MessageBoxes().empty());
    EXPECT_EQ(form->GameOver, 0);
}

// The result box of an answer: its exact text and icon for a right, a wrong and a 0-point
// answer, shown with the timer off and without touching the question on screen.
TEST_F(GameRepliesTest, AnswerRepliesShowTheResultBox) {
    frmBrivlo* form = OpenGame({"Аня", "Боря"});
    const QString shownQuestion = form->Label5->text();
    const struct {
        const char* reply;
        int style;
        QString text;
    } cases[] = {
        {"%answer%|2|5|7|Боря", 64,
         "Вы ответили правильно!\r\nВы получили баллов: 2\r\n\r\nВаши баллы: 5\r\n\r\n"
         "\r\n\r\nТеперь на вопрос #7 отвечает " +
             Isolated("Боря")},
        {"%answer%|-|0|3|Аня", 16,
         "Вы ответили неправильно!\r\nВаши баллы: 0\r\n\r\n\r\n\r\nТеперь на вопрос #3 отвечает " +
             Isolated("Аня")},
        {"%answer%|0|0|2|Боря", 64,
         "Вы ответили правильно!\r\nВы получили баллов: 0\r\n\r\nВаши баллы: 0\r\n\r\n"
         "\r\n\r\nТеперь на вопрос #2 отвечает " +
             Isolated("Боря")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        testsupport::ClearMessageBoxes();
        form->HandleReply("%vopr%|1|В?|a|b|c|d|1|1|3");
        const QString question = form->Label5->text();
        bool timerOffWhileOpen = false;
        testsupport::OnMessageBox([&](const platform::MessageBoxRequest&) {
            timerOffWhileOpen = !form->Timer1->isActive();
        });
        form->HandleReply(c.reply);
        ASSERT_EQ(MessageBoxes().size(), 1u);
        EXPECT_EQ(MessageBoxes()[0].text, c.text);
        EXPECT_EQ(MessageBoxes()[0].style, c.style);
        EXPECT_EQ(MessageBoxes()[0].title, "Ответ");
        EXPECT_TRUE(timerOffWhileOpen);
        EXPECT_FALSE(form->Timer1->isActive());
        EXPECT_EQ(form->Label5->text(), question);
    }
    EXPECT_NE(shownQuestion, QString());
}

// A click on an answer plays it through the engine: the result box, then the next question
// for the next player with a fresh 45 seconds, and an empty countdown line.
TEST_F(GameRepliesTest, ClickedAnswerIsScoredAndTheNextQuestionFollows) {
    frmBrivlo* form = OpenGame({"Аня", "Боря"});
    form->Label7->setText("\\ 12 \\  ............");
    form->TimeLeft = 12;

    gamescreen::Click(form->cmd[2]);

    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].style, 64);
    EXPECT_EQ(MessageBoxes()[0].text,
              "Вы ответили правильно!\r\nВы получили баллов: 1\r\n\r\nВаши баллы: 1\r\n\r\n"
              "\r\n\r\nТеперь на вопрос #2 отвечает " +
                  Isolated("Боря"));
    EXPECT_EQ(form->Label5->text(),
              "Вопрос для " + Isolated("Боря") + "\r\n\r\nВопрос #2\r\n\r\n" + TierQuestion(1));
    EXPECT_EQ(form->Label3->text(),
              "1." + Isolated("Аня") + " 1\r\n*2." + Isolated("Боря") + " 0\r\n");
    EXPECT_EQ(form->Label7->text(), "");
    EXPECT_EQ(form->TimeLeft, 45);
    EXPECT_TRUE(form->Timer1->isActive());
}

// A removed, blank button can still be clicked, and it submits its own number.
TEST_F(GameRepliesTest, BlankRemovedButtonStillAnswers) {
    frmBrivlo* form = OpenGame({"Аня", "Боря"});
    ScriptDraws({2, 4});  // 2 is the right answer and is drawn again; 4 goes
    gamescreen::Click(form->Label4);
    ASSERT_EQ(form->cmd[4]->Caption(), "");
    ASSERT_EQ(form->Label4->text(), "2");

    m1::Quest->setWellAnswer(4);  // only a "4" can now score
    gamescreen::Click(form->cmd[4]);
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].style, 64);
    EXPECT_EQ(m1::Players[1].Score, 1);
    EXPECT_EQ(form->cmd[4]->Caption(), TierAnswer(1, 4));  // the next question refills it
}

// The winning answer: no result box, the victory panel, the title screen minimised, the game
// screen gone, and the program still running.
TEST_F(GameRepliesTest, WinningAnswerHandsBackToTheTitleScreen) {
    EndWhenLastWindowCloses();
    frmBrivlo* form = OpenGame({"Аня", "Боря", "Вика"});
    m1::Players[2].Score = 20;
    m1::Players[2].LastWell = 14;
    m1::CurQuestion = 15;
    QPointer<frmBrivlo> game(form);

    gamescreen::Click(form->cmd[2]);

    EXPECT_TRUE(MessageBoxes().empty());
    EXPECT_EQ(platform::forms::Find("frmBrivlo"), nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(game.isNull());
    platform::Form* logo = platform::forms::Find("frmLogo");
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(logo->isVisible());
    EXPECT_TRUE(logo->isMinimized());
    platform::Form* panel = platform::forms::Find("frmDlg");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    bool shown = false;
    for (const QLabel* label : panel->findChildren<QLabel*>()) {
        shown =
            shown || label->text() == "Победил игрок '" + Isolated("Боря") + "' c результатом 20";
    }
    EXPECT_TRUE(shown) << "the panel shows the winner";
    EXPECT_TRUE(ProgramGoesOn()) << "the title screen and the panel keep the game running";
}

}  // namespace
