// The game screen window: its set-up, the start prompt, the turn timer, answer keys, the menu
// with the clipboard copy, and quitting.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <fstream>

#include "engine/m1.h"
#include "platform/FormRegistry.h"
#include "screens/ScoringModes.h"
#include "screens/frmBrivlo.h"
#include "tests/screens/GameScreenFixture.h"
#include "tests/support/TestSeams.h"

namespace {

using gamescreen::TierAnswer;
using gamescreen::TierQuestion;
using testsupport::MessageBoxes;

// Where a label's text lies on the window and where the gold frame around it begins, left and
// right, in window pixels: the text is what the label adds to the window's picture, the frame
// the first gold pixels outward from the label's middle on the row through the text.
struct TextInFrame {
    int textLeft = -1, textRight = -1;
    int frameLeft = -1, frameRight = -1;
};

TextInFrame MeasureTextInFrame(QWidget* window, QLabel* label) {
    const QImage with = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString text = label->text();
    label->setText(QString());
    const QImage without = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    label->setText(text);

    TextInFrame found;
    const QRect band = label->geometry();
    for (int y = band.top(); y <= band.bottom(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) != without.pixel(x, y)) {
                found.textLeft = found.textLeft < 0 ? x : std::min(found.textLeft, x);
                found.textRight = std::max(found.textRight, x);
            }
        }
    }
    const auto gold = [](QRgb pixel) {
        return qRed(pixel) > 120 && qRed(pixel) > qBlue(pixel) + 50;
    };
    const int row = band.center().y();
    for (int x = band.center().x(); x >= 0 && found.frameLeft < 0; --x) {
        found.frameLeft = gold(without.pixel(x, row)) ? x : -1;
    }
    for (int x = band.center().x(); x < without.width() && found.frameRight < 0; ++x) {
        found.frameRight = gold(without.pixel(x, row)) ? x : -1;
    }
    return found;
}

// A name as the game shows it inside a text: between a first-strong isolate and its pop.
QString Isolated(const QString& name) {
    return QChar(0x2068) + name + QChar(0x2069);
}

class GameScreenTest : public gamescreen::GameFolderTest {
  protected:
    // True once the end screen script of the game folder has been started that many times;
    // waiting for it also keeps the folder until no script writes into it any more.
    bool EndScreenStarts(int times) {
        return gamescreen::WaitUntil([this, times] {
            std::ifstream started(folder_ / "end-started");
            std::string line;
            int lines = 0;
            while (std::getline(started, line)) {
                ++lines;
            }
            return lines == times;
        });
    }

    frmBrivlo* OpenGame(const std::vector<std::string>& names = {"Аня", "Боря"}) {
        StartGame(names);
        return static_cast<frmBrivlo*>(platform::forms::Load(QStringLiteral("frmBrivlo")));
    }
};

// Loading starts a new game at question 1 for player 1 and dresses the window: its task bar
// title, no title bar, a fixed size, the icon and the face of every answer button.
TEST_F(GameScreenTest, LoadStartsTheGameAndDressesTheWindow) {
    StartGame({"Аня", "Боря"});
    m1::CurPlayer = 2;
    m1::CurQuestion = 9;
    auto* form = static_cast<frmBrivlo*>(platform::forms::Load(QStringLiteral("frmBrivlo")));
    ASSERT_NE(form, nullptr);

    EXPECT_EQ(m1::CurPlayer, 1);
    EXPECT_EQ(m1::CurQuestion, 1);
    EXPECT_EQ(form->Label5->text(),
              "Вопрос для " + Isolated("Аня") + "\r\n\r\nВопрос #1\r\n\r\n" + TierQuestion(1));
    EXPECT_EQ(form->Label4->text(), "3");
    EXPECT_EQ(form->TimeLeft, 45);
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 1000);
    EXPECT_EQ(form->windowTitle(), "Знатокус .ЗЕТ");
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form->minimumSize(), QSize(512, 383));
    EXPECT_EQ(form->maximumSize(), QSize(512, 383));
    EXPECT_FALSE(form->windowIcon().isNull());
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(form->cmd[i]->objectName(), QStringLiteral("cmd(%1)").arg(i));
        EXPECT_FALSE(form->cmd[i]->Picture().isNull()) << i;
        EXPECT_EQ(form->cmd[i]->Caption(), TierAnswer(1, i));
    }
    EXPECT_EQ(MessageBoxes().size(), 0u) << "no prompt before the window is shown";
}

// The first show brings the start prompt once, with the timer stopped while it is open; after
// OK the first player's 45 seconds run.
TEST_F(GameScreenTest, FirstShowAsksWhetherTheFirstPlayerIsReady) {
    StartGame({"Аня", "Боря"});
    bool timerOffWhileOpen = false;
    frmBrivlo* form = nullptr;
    testsupport::OnMessageBox([&](const platform::MessageBoxRequest&) {
        timerOffWhileOpen = form && !form->Timer1->isActive();
    });
    form = static_cast<frmBrivlo*>(platform::forms::Show(QStringLiteral("frmBrivlo")));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(MessageBoxes().empty()) << "the prompt waits until the show is done";
    form->TimeLeft = 30;

    QApplication::processEvents();
    QApplication::processEvents();

    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].text, "Первый игрок готов? Время на ответ у каждого - 45 секунд");
    EXPECT_EQ(MessageBoxes()[0].style, 0);
    EXPECT_EQ(MessageBoxes()[0].title, "Старт");
    EXPECT_TRUE(timerOffWhileOpen);
    EXPECT_EQ(form->TimeLeft, 45);
    EXPECT_TRUE(form->Timer1->isActive());
}

// «Вопрос N из 15» and «Цена вопроса: N» keep clear of the gold frame drawn around them, on both
// sides, at their longest in every scoring mode, and are never cut.
TEST_F(GameScreenTest, NumberAndValueKeepAMarginInsideTheirFrame) {
    constexpr int kMargin = 6;
    for (const auto& rules : kScoringModes) {
        for (int32_t question : {1, 9, 15}) {
            SCOPED_TRACE(testing::Message()
                         << "question " << question << ", points of tier 3 " << rules[2]);
            StartGame({"Аня", "Боря"}, rules);
            frmBrivlo* form = static_cast<frmBrivlo*>(platform::forms::Load("frmBrivlo"));
            ASSERT_NE(form, nullptr);
            m1::CurQuestion = question;
            form->HandleReply(m1::SendCommand("ask", ""));
            ASSERT_TRUE(
                form->Label1->text().startsWith(QStringLiteral("Вопрос %1 из").arg(question)));
            for (QLabel* label :
                 {static_cast<QLabel*>(form->Label1), static_cast<QLabel*>(form->Label2)}) {
                SCOPED_TRACE(label->text().toStdString());
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()),
                          label->contentsRect().width())
                    << "cut";
                const TextInFrame at = MeasureTextInFrame(form, label);
                ASSERT_GE(at.textLeft, 0) << "no text drawn";
                ASSERT_GE(at.frameLeft, 0) << "no frame on the left";
                ASSERT_GE(at.frameRight, 0) << "no frame on the right";
                EXPECT_GE(at.textLeft - at.frameLeft - 1, kMargin) << "on the left";
                EXPECT_GE(at.frameRight - at.textRight - 1, kMargin) << "on the right";
            }
            platform::forms::Unload(form);
        }
    }
}

// The countdown line at 44, 1 and 0 seconds left: spinner, seconds, spinner, a dot a second.
TEST_F(GameScreenTest, CountdownLineShowsSpinnerSecondsAndDots) {
    frmBrivlo* form = OpenGame();
    const struct {
        int left;
        QString line;
    } cases[] = {
        {44, "\\ 44 \\  " + QString(44, '.')},
        {43, "| 43 |  " + QString(43, '.')},
        {42, "/ 42 /  " + QString(42, '.')},
        {1, "- 1 -  ."},
        {0, "\\ 0 \\  "},
    };
    for (const auto& c : cases) {
        form->TimeLeft = c.left + 1;
        form->Timer1_Timer();
        EXPECT_EQ(form->TimeLeft, c.left);
        EXPECT_EQ(form->Label7->text(), c.line);
    }
    EXPECT_TRUE(MessageBoxes().empty());
}

// A player who does nothing sees 44 down to 0; the tick after the 0 submits "5", a wrong
// answer, and the countdown line keeps its last text until the next tick.
TEST_F(GameScreenTest, TickAfterZeroIsATimeOut) {
    frmBrivlo* form = OpenGame();
    m1::Quest->setWellAnswer(5);  // a "5" that reached the engine unchanged would score
    for (int tick = 0; tick < 45; ++tick) {
        form->Timer1_Timer();
    }
    EXPECT_EQ(form->TimeLeft, 0);
    EXPECT_TRUE(MessageBoxes().empty());

    form->Timer1_Timer();

    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].style, 64) << "the engine got the answer 5";
    EXPECT_EQ(form->Label7->text(), "\\ 0 \\  ");
    EXPECT_EQ(m1::CurPlayer, 2);
    EXPECT_EQ(form->TimeLeft, 45);
    EXPECT_TRUE(form->Timer1->isActive());
}

// Answer keys: 1-4 and the Latin a-d in either case; other keys, Cyrillic letters that look
// alike included, do nothing.
TEST_F(GameScreenTest, KeysAnswerByDigitOrLatinLetter) {
    const struct {
        QString key;
        int answer;  // 0: the key does nothing
    } keys[] = {
        {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"a", 1}, {"A", 1}, {"b", 2}, {"B", 2},
        {"c", 3}, {"C", 3}, {"d", 4}, {"D", 4}, {"5", 0}, {"0", 0}, {"e", 0}, {"E", 0},
        {"а", 0}, {"А", 0}, {"с", 0}, {"С", 0}, {"в", 0}, {"Ф", 0}, {" ", 0},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key.toStdString());
        testsupport::CloseAllWindows();
        testsupport::ClearMessageBoxes();
        frmBrivlo* form = OpenGame();
        m1::Quest->setWellAnswer(static_cast<int16_t>(k.answer));  // only the expected one scores
        form->Label7->setText("| 3 |  ...");

        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, k.key);
        QApplication::sendEvent(form, &press);

        if (k.answer == 0) {
            EXPECT_TRUE(MessageBoxes().empty());
            EXPECT_EQ(m1::CurPlayer, 1);
            EXPECT_EQ(form->Label7->text(), "| 3 |  ...");
        } else {
            ASSERT_EQ(MessageBoxes().size(), 1u);
            EXPECT_EQ(MessageBoxes()[0].style, 64);
            EXPECT_EQ(form->Label7->text(), "");
        }
    }
}

// A press on the scoreboard opens the rules screen while the turn goes on; its "Далее"
// applies the rules and brings back the same game screen, neither loaded nor prompted again.
TEST_F(GameScreenTest, ScoreboardOpensTheRulesWhileTheGameGoesOn) {
    frmBrivlo* form = OpenGame();
    form->show();
    QApplication::processEvents();
    ASSERT_EQ(MessageBoxes().size(), 1u);
    m1::Players[1].Helps = 0;
    m1::GameRules = {0, 0, 0, 0};

    gamescreen::Click(form->Label3, Qt::RightButton);
    platform::Form* rules = platform::forms::Find("Form2");
    ASSERT_NE(rules, nullptr);
    EXPECT_TRUE(rules->isVisible());
    EXPECT_TRUE(form->Timer1->isActive());
    form->TimeLeft = 20;

    auto* next = rules->findChild<QPushButton*>("Command2");
    ASSERT_NE(next, nullptr);
    gamescreen::Click(next);
    QApplication::processEvents();

    EXPECT_EQ(platform::forms::Find("Form2"), nullptr);
    EXPECT_EQ(platform::forms::Find("frmBrivlo"), form);
    EXPECT_EQ(form->TimeLeft, 20);
    EXPECT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(m1::GameRules, (std::array<int32_t, 4>{1, 2, 3, 0}));
    EXPECT_EQ(m1::Players[1].Helps, 3);
}

// The menu hot spot pops up the menu: the copy, a separator, "Выход".
TEST_F(GameScreenTest, HotSpotPopsUpTheMenu) {
    frmBrivlo* form = OpenGame();
    form->show();
    QApplication::processEvents();
    gamescreen::Click(form->Label6);
    EXPECT_TRUE(form->mnuCtx->isVisible());
    const QList<QAction*> items = form->mnuCtx->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0], form->mnuC1);
    EXPECT_EQ(items[0]->text(), "Копировать вопрос-ответы в буфер");
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2], form->mnuQuit);
    EXPECT_EQ(items[2]->text(), "Выход");
    form->mnuCtx->hide();
}

// The copy puts the question area and the four answers on the clipboard, joined by CR LF with
// none at the end; a removed answer gives an empty line.
TEST_F(GameScreenTest, CopyPutsQuestionAndAnswersOnTheClipboard) {
    frmBrivlo* form = OpenGame();
    ScriptDraws({3});
    form->Label4_Click();
    QApplication::clipboard()->setText("old");

    form->mnuC1->trigger();

    EXPECT_EQ(QApplication::clipboard()->text(),
              "Вопрос для " + Isolated("Аня") + "\r\n\r\nВопрос #1\r\n\r\n" + TierQuestion(1) +
                  "\r\n" + TierAnswer(1, 1) + "\r\n" + TierAnswer(1, 2) + "\r\n\r\n" +
                  TierAnswer(1, 4));
}

// "Выход" starts the end screen and ends the program at once, without asking.
TEST_F(GameScreenTest, QuitFromTheMenuEndsTheProgram) {
    WriteScript("_end", "#!/bin/sh\necho started >> end-started\n");
    frmBrivlo* form = OpenGame();
    try {
        form->mnuQuit_Click();
        ADD_FAILURE() << "the program went on";
    } catch (const testsupport::ProgramEnded& ended) {
        EXPECT_EQ(ended.status, 0);
    }
    EXPECT_TRUE(MessageBoxes().empty());
    EXPECT_TRUE(EndScreenStarts(1));
}

// A close from outside during a game (Alt+F4, the task bar) asks first, with the turn stopped
// while the question is open. «Нет» keeps the window and the turn goes on with its time; «Да»
// takes the road of "Выход".
TEST_F(GameScreenTest, OutsideCloseAsksBeforeTheGameIsLost) {
    WriteScript("_end", "#!/bin/sh\necho started >> end-started\n");
    frmBrivlo* form = OpenGame();
    form->show();
    QApplication::processEvents();
    ASSERT_EQ(MessageBoxes().size(), 1u);  // the start prompt
    form->TimeLeft = 30;
    bool timerOffWhileAsked = false;
    testsupport::OnMessageBox([&](const platform::MessageBoxRequest&) {
        timerOffWhileAsked = !form->Timer1->isActive();
    });

    testsupport::AnswerYesNoBoxes(platform::kMsgResultNo);
    EXPECT_FALSE(form->close());
    ASSERT_EQ(MessageBoxes().size(), 2u);
    EXPECT_EQ(MessageBoxes()[1].text, "Завершить игру? Текущая игра будет потеряна.");
    EXPECT_EQ(MessageBoxes()[1].style, platform::kMsgYesNo | platform::kMsgQuestion);
    EXPECT_TRUE(timerOffWhileAsked);
    EXPECT_EQ(platform::forms::Find("frmBrivlo"), form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->TimeLeft, 30);

    // The answer «Да»; the close event itself is left out, so that the end (an exception here)
    // does not pass through Qt.
    testsupport::AnswerYesNoBoxes(platform::kMsgResultYes);
    bool cancel = false;
    EXPECT_THROW(form->Form_Unload(cancel), testsupport::ProgramEnded);
    EXPECT_EQ(MessageBoxes().size(), 3u);
    EXPECT_TRUE(EndScreenStarts(1));
}

// Minimised, nobody sees the clock: the turn stops and no prompt comes while minimised. The
// restore brings one start prompt, and after OK the turn starts again from 45 seconds.
TEST_F(GameScreenTest, MinimiseStopsTheTurnAndRestorePromptsOnce) {
    frmBrivlo* form = OpenGame();
    form->show();
    QApplication::processEvents();
    ASSERT_EQ(MessageBoxes().size(), 1u);
    form->TimeLeft = 30;
    ASSERT_TRUE(form->Timer1->isActive());

    form->showMinimized();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_EQ(MessageBoxes().size(), 1u) << "no prompt for a window nobody sees";
    EXPECT_EQ(form->TimeLeft, 30);

    form->showNormal();
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_EQ(MessageBoxes().size(), 2u);
    EXPECT_EQ(MessageBoxes()[1].title, "Старт");
    EXPECT_EQ(form->TimeLeft, 45);
    EXPECT_TRUE(form->Timer1->isActive());
}

// A double-click on the green field is one click: one removal, not two.
TEST_F(GameScreenTest, DoubleClickRemovesOnce) {
    frmBrivlo* form = OpenGame();
    ScriptDraws({3});
    form->show();
    QApplication::processEvents();
    ASSERT_EQ(form->Label4->text(), "3");
    const QPoint at = form->Label4->geometry().center();
    ASSERT_EQ(form->childAt(at), form->Label4);

    QTest::mouseDClick(form->windowHandle(), Qt::LeftButton, {}, at);

    EXPECT_EQ(form->Label4->text(), "2");
    EXPECT_EQ(form->cmd[3]->Caption(), "");
}

// The window moves only once the pointer has gone the drag distance with the button held; a
// quick click leaves nothing behind that would move it later.
TEST_F(GameScreenTest, DragStartsPastTheDragDistance) {
    frmBrivlo* form = OpenGame();
    form->show();
    QApplication::processEvents();
    form->move(100, 100);
    const QPoint start = form->pos();
    const QPoint press = form->Label5->rect().center();
    const auto send = [&](QEvent::Type type, QPoint offset, Qt::MouseButtons held) {
        const QPointF local = press + offset;
        QMouseEvent event(type, local, form->Label5->mapToGlobal(local),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(form->Label5, &event);
    };
    const int near = QApplication::startDragDistance() - 1;

    send(QEvent::MouseButtonPress, {}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {}, Qt::NoButton);
    send(QEvent::MouseMove, {40, 30}, Qt::NoButton);
    EXPECT_EQ(form->pos(), start) << "a click left a drag behind";

    send(QEvent::MouseButtonPress, {}, Qt::LeftButton);
    send(QEvent::MouseMove, {near, 0}, Qt::LeftButton);
    EXPECT_EQ(form->pos(), start) << "moved within the drag distance";
    send(QEvent::MouseMove, {40, 30}, Qt::LeftButton);
    EXPECT_EQ(form->pos(), start + QPoint(40, 30));
    send(QEvent::MouseButtonRelease, {40, 30}, Qt::NoButton);
    send(QEvent::MouseMove, {90, 60}, Qt::NoButton);
    EXPECT_EQ(form->pos(), start + QPoint(40, 30));
}

}  // namespace
