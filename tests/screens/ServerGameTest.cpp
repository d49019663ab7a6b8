// A «TCP/IP сервер» game: the game screen hosts the real phone table on loopback, and a
// WebSocket client plays a phone. Hot Seat opens no port; the join window comes before the start
// prompt; a seat held by a phone is answered from it alone, once per turn; a game without phones
// plays as Hot Seat does.
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTcpServer>
#include <algorithm>

#include "engine/m1.h"
#include "network/PhoneTable.h"
#include "platform/FormRegistry.h"
#include "screens/GameType.h"
#include "screens/QrCode.h"
#include "screens/frmBrivlo.h"
#include "screens/frmJoin.h"
#include "tests/network/PhoneClient.h"
#include "tests/screens/GameScreenFixture.h"
#include "tests/screens/ListeningPorts.h"
#include "tests/support/TestSeams.h"

namespace {

using networktest::PhoneClient;
using servertest::ListeningPortsOfThisProcess;
using testsupport::MessageBoxes;

bool Listens(int port) {
    const std::vector<int> ports = ListeningPortsOfThisProcess();
    return std::find(ports.begin(), ports.end(), port) != ports.end();
}

class ServerGameTest : public gamescreen::GameFolderTest {
  protected:
    void TearDown() override {
        screens::ChooseGameType(screens::GameType::HotSeat);
        GameFolderTest::TearDown();
    }

    // The game screen of a game of these players, shown, past its start prompt.
    frmBrivlo* Play(screens::GameType type, const std::vector<std::string>& names) {
        StartGame(names);
        screens::ChooseGameType(type);
        auto* form = static_cast<frmBrivlo*>(platform::forms::Show(QStringLiteral("frmBrivlo")));
        EXPECT_TRUE(gamescreen::WaitUntil([] {
            return std::any_of(MessageBoxes().begin(), MessageBoxes().end(),
                               [](const auto& box) { return box.title == "Старт"; });
        }));
        testsupport::ClearMessageBoxes();
        return form;
    }

    int ResultBoxes() const {
        return static_cast<int>(
            std::count_if(MessageBoxes().begin(), MessageBoxes().end(),
                          [](const auto& box) { return box.title == "Ответ"; }));
    }
};

// Hot Seat builds no phone table, listens on no port and offers no join window in its menu.
TEST_F(ServerGameTest, HotSeatOpensNoPort) {
    frmBrivlo* form = Play(screens::GameType::HotSeat, {"Аня", "Боря"});
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Phones(), nullptr);
    EXPECT_TRUE(QApplication::instance()->findChildren<QTcpServer*>().isEmpty());
    EXPECT_TRUE(form->findChildren<network::PhoneTable*>().isEmpty());
    EXPECT_TRUE(ListeningPortsOfThisProcess().empty());
    EXPECT_EQ(platform::forms::Find(QStringLiteral("frmJoin")), nullptr);
    EXPECT_EQ(form->mnuCtx->actions().size(), 3) << "copy, separator, «Выход»";
}

// A server game listens while its screen is open, shows the join window before the start
// prompt with the address, the room code and a QR code of both, and follows the seats as a
// phone joins; the scoreboard marks the seat. Closing the screen closes the port.
TEST_F(ServerGameTest, JoinWindowShowsAddressCodeQrAndSeats) {
    bool joinBeforePrompt = false;
    testsupport::OnMessageBox([&](const platform::MessageBoxRequest& box) {
        QWidget* join = platform::forms::Find(QStringLiteral("frmJoin"));
        if (box.title == "Старт") {
            joinBeforePrompt = join && join->isVisible();
        }
    });
    frmBrivlo* form = Play(screens::GameType::PhoneServer, {"Аня", "Боря"});
    ASSERT_NE(form, nullptr);
    network::PhoneTable* phones = form->Phones();
    ASSERT_NE(phones, nullptr);
    const int port = phones->Port();
    EXPECT_TRUE(Listens(port));
    EXPECT_TRUE(joinBeforePrompt);

    auto* join = qobject_cast<frmJoin*>(platform::forms::Find(QStringLiteral("frmJoin")));
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(join->LabelAddress->text(), phones->JoinAddress());
    EXPECT_TRUE(join->LabelAddress->text().endsWith(QStringLiteral(":%1/").arg(port)));
    EXPECT_EQ(join->LabelCode->text(), phones->RoomCode());
    EXPECT_EQ(join->LabelCode->text().size(), 4);
    const screens::QrMatrix expected = screens::EncodeQr(phones->JoinUrlWithCode().toUtf8());
    ASSERT_GT(expected.size, 0);
    EXPECT_EQ(join->Qr->Matrix().dark, expected.dark);
    EXPECT_TRUE(phones->JoinUrlWithCode().endsWith("?code=" + phones->RoomCode()));
    EXPECT_TRUE(join->LabelSeats->text().contains("1. \u2068Аня\u2069 — свободно, за компьютером"))
        << join->LabelSeats->text().toStdString();

    PhoneClient phone(port);
    ASSERT_TRUE(phone.IsOpen());
    ASSERT_TRUE(phone.TakeSeat(phones->RoomCode(), 1));
    EXPECT_TRUE(
        gamescreen::WaitUntil([&] { return join->LabelSeats->text().contains("— с телефона"); }));
    EXPECT_TRUE(join->LabelSeats->text().contains("2. \u2068Боря\u2069 — свободно"));
    EXPECT_TRUE(form->Label3->text().startsWith("*1.\u2068Аня\u2069 (тел.) 0\r\n2."))
        << form->Label3->text().toStdString();
    EXPECT_TRUE(form->Label5->text().contains("\r\nОтвечает с телефона\r\n"));

    // Closed, the window comes back from «МЕНЮ» with the same room.
    platform::forms::Unload(join);
    form->mnuCtx->findChild<QAction*>("mnuJoin")->trigger();
    join = qobject_cast<frmJoin*>(platform::forms::Find(QStringLiteral("frmJoin")));
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(join->LabelCode->text(), phones->RoomCode());

    // The rules screen opened during the game shows the game's type and address, unchangeable.
    gamescreen::Click(form->Label3, Qt::RightButton);
    platform::Form* rules = platform::forms::Find(QStringLiteral("Form2"));
    ASSERT_NE(rules, nullptr);
    auto* server = rules->findChild<QRadioButton*>("Option1(1)");
    EXPECT_TRUE(server->isChecked());
    EXPECT_FALSE(server->isEnabled());
    EXPECT_FALSE(rules->findChild<QRadioButton*>("Option1(0)")->isEnabled());
    EXPECT_EQ(rules->findChild<QLineEdit*>("Text1")->text(), phones->JoinAddress());
    platform::forms::Unload(rules);
    EXPECT_EQ(screens::ChosenGameType(), screens::GameType::PhoneServer);
    EXPECT_EQ(form->Phones(), phones);

    // The game is lost from outside: the phones hear the host ended it, and the port closes.
    testsupport::AnswerYesNoBoxes(platform::kMsgResultYes);
    bool cancel = false;  // the close event itself left out, so the end does not pass through Qt
    EXPECT_THROW(form->Form_Unload(cancel), testsupport::ProgramEnded);
    const QJsonObject end = phone.WaitFor("end");
    EXPECT_EQ(end.value("reason").toString(), "host");
    EXPECT_FALSE(Listens(port));
}

// On the turn of a seat held by a phone, the host's buttons, keys and «УБРАТЬ» do nothing; the
// phone's removal and answer are played as a click is, and a second answer to the same turn is
// refused and changes nothing. The phone gets the result with the text of the «Ответ» box.
TEST_F(ServerGameTest, PhoneAnswersItsSeatsTurnOnce) {
    frmBrivlo* form = Play(screens::GameType::PhoneServer, {"Аня", "Боря"});
    ASSERT_NE(form, nullptr);
    PhoneClient phone(form->Phones()->Port());
    ASSERT_TRUE(phone.IsOpen());
    ASSERT_TRUE(phone.TakeSeat(form->Phones()->RoomCode(), 1));
    ASSERT_TRUE(gamescreen::WaitUntil([&] { return form->Phones()->AnsweredFromPhone(1); }));

    gamescreen::Click(form->cmd[2]);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    QApplication::sendEvent(form, &key);
    gamescreen::Click(form->Label4);
    QApplication::processEvents();
    EXPECT_EQ(ResultBoxes(), 0);
    EXPECT_EQ(m1::CurQuestion, 1);
    EXPECT_EQ(form->Label4->text(), "3");
    EXPECT_EQ(form->cmd[1]->Caption(), gamescreen::TierAnswer(1, 1));

    const int turn = phone.LastTurn();
    ASSERT_GT(turn, 0);
    ScriptDraws({1});  // the removal takes wrong answer 1
    phone.Send({{"t", "remove"}, {"turn", turn}});
    EXPECT_EQ(phone.WaitFor("removal").value("removed").toInt(), 1);
    EXPECT_EQ(form->cmd[1]->Caption(), "");
    EXPECT_EQ(form->Label4->text(), "2");

    phone.Send({{"t", "answer"}, {"turn", turn}, {"n", 2}});
    phone.Send({{"t", "answer"}, {"turn", turn}, {"n", 3}});
    const QJsonObject result = phone.WaitFor("result");
    ASSERT_FALSE(result.isEmpty());
    EXPECT_EQ(phone.WaitFor("refused").value("code").toString(), "turn");
    QApplication::processEvents();
    EXPECT_EQ(ResultBoxes(), 1);
    EXPECT_EQ(m1::Players[1].Score, 1);
    EXPECT_EQ(m1::CurQuestion, 2);
    EXPECT_TRUE(result.value("right").toBool());
    EXPECT_EQ(result.value("seat").toInt(), 1);
    QString boxText = MessageBoxes().back().text;
    EXPECT_EQ(result.value("text").toString(), boxText.replace("\r\n", "\n"));
    EXPECT_EQ(phone.WaitFor("question").value("number").toInt(), 2);
}

// A phone that answers out of its seat's turn is refused and changes nothing; the game screen
// itself refuses an answer or removal for a seat that is not the one answering, or not held by
// a phone. The seat answered at the computer plays by click as ever.
TEST_F(ServerGameTest, OutOfTurnPhoneAnswerChangesNothing) {
    frmBrivlo* form = Play(screens::GameType::PhoneServer, {"Аня", "Боря"});
    ASSERT_NE(form, nullptr);
    PhoneClient phone(form->Phones()->Port());
    ASSERT_TRUE(phone.IsOpen());
    ASSERT_TRUE(phone.TakeSeat(form->Phones()->RoomCode(), 2));
    const int turn = phone.LastTurn();
    phone.Send({{"t", "answer"}, {"turn", turn}, {"n", 2}});
    phone.Send({{"t", "remove"}, {"turn", turn}});
    EXPECT_EQ(phone.WaitFor("refused").value("code").toString(), "turn");
    form->PhoneAnswer(2, 2);
    form->PhoneAnswer(1, 2);  // seat 1 is played at the computer
    form->PhoneRemoval(2);
    form->PhoneRemoval(1);
    QApplication::processEvents();
    EXPECT_EQ(ResultBoxes(), 0);
    EXPECT_EQ(m1::CurQuestion, 1);
    EXPECT_EQ(m1::CurPlayer, 1);
    EXPECT_EQ(form->Label4->text(), "3");
    EXPECT_FALSE(form->Label5->text().contains("Отвечает с телефона"));

    gamescreen::Click(form->cmd[3]);  // wrong: the question passes to seat 2, the phone's
    EXPECT_EQ(ResultBoxes(), 1);
    EXPECT_EQ(m1::CurPlayer, 2);
    EXPECT_TRUE(form->Label5->text().contains("Отвечает с телефона"));
    EXPECT_TRUE(phone.WaitFor("question").value("seat").toInt() == 2);
}

// A phone that goes: its seat is marked away at once and its turn still waits for the phone;
// after ten seconds away the seat is played at the computer, the clock having run on, and the
// seat keeps its score.
TEST_F(ServerGameTest, GonePhoneHandsItsSeatBackToTheComputer) {
    frmBrivlo* form = Play(screens::GameType::PhoneServer, {"Аня", "Боря"});
    ASSERT_NE(form, nullptr);
    PhoneClient phone(form->Phones()->Port());
    ASSERT_TRUE(phone.IsOpen());
    ASSERT_TRUE(phone.TakeSeat(form->Phones()->RoomCode(), 1));
    phone.Close();
    ASSERT_TRUE(gamescreen::WaitUntil([&] {
        return form->Label3->text().startsWith("*1.\u2068Аня\u2069 (нет связи) 0");
    })) << form->Label3->text().toStdString();
    EXPECT_TRUE(form->Label5->text().contains("Отвечает с телефона"));
    gamescreen::Click(form->cmd[2]);
    EXPECT_EQ(ResultBoxes(), 0) << "the seat is still the phone's";
    const int timeBefore = form->TimeLeft;

    // Ticks of the turn run meanwhile; the clock is the host's, as in Hot Seat.
    QElapsedTimer clock;
    clock.start();
    while (form->Phones()->AnsweredFromPhone(1) && clock.elapsed() < 15000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    ASSERT_FALSE(form->Phones()->AnsweredFromPhone(1));
    QApplication::processEvents();
    EXPECT_LT(form->TimeLeft, timeBefore - 5);
    EXPECT_FALSE(form->Label5->text().contains("Отвечает с телефона"));
    EXPECT_TRUE(form->Label3->text().startsWith("*1.\u2068Аня\u2069 0"))
        << form->Label3->text().toStdString();
    gamescreen::Click(form->cmd[2]);
    EXPECT_EQ(ResultBoxes(), 1);
    EXPECT_EQ(m1::Players[1].Score, 1);
}

// A won game tells every page, a watching one too, who won, and the port closes with the screen.
TEST_F(ServerGameTest, VictoryTellsThePhonesAndClosesThePort) {
    frmBrivlo* form = Play(screens::GameType::PhoneServer, {"Аня", "Боря"});
    ASSERT_NE(form, nullptr);
    const int port = form->Phones()->Port();
    PhoneClient watcher(port);
    ASSERT_TRUE(watcher.IsOpen());
    watcher.Send({{"t", "hello"}, {"v", 1}, {"code", form->Phones()->RoomCode()}});
    ASSERT_FALSE(watcher.WaitFor("welcome").isEmpty());
    QPointer<frmBrivlo> screen(form);
    for (int answer = 0; answer < 15 && screen; ++answer) {
        gamescreen::Click(screen->cmd[2]);  // always the right one
    }
    EXPECT_TRUE(gamescreen::WaitUntil([&] { return !screen; }));
    const QJsonObject end = watcher.WaitFor("end");
    EXPECT_EQ(end.value("reason").toString(), "win");
    EXPECT_EQ(end.value("winner").toString(), "Аня");
    EXPECT_EQ(end.value("score").toInt(), 16) << "questions 1, 3 … 15: 3 + 4 + 9 points";
    EXPECT_TRUE(end.value("text").toString().startsWith("Игра окончена\nПобедил игрок '"));
    // The last scores came before the end.
    const std::vector<QJsonObject> seats = watcher.All("seats");
    ASSERT_FALSE(seats.empty());
    EXPECT_EQ(seats.back().value("seats").toArray().at(0).toObject().value("score").toInt(), 16);
    EXPECT_FALSE(Listens(port));
}

// A server game that no phone joins plays exactly as Hot Seat: the same boxes, question areas,
// scoreboards and scores for the same clicks, keys and removals.
TEST_F(ServerGameTest, NoPhoneJoinedPlaysAsHotSeat) {
    struct Seen {
        std::vector<QString> boxes, areas, boards, removals;
        std::vector<int32_t> scores;
        bool operator==(const Seen&) const = default;
    };
    const auto play = [this](screens::GameType type) {
        Seen seen;
        frmBrivlo* form = Play(type, {"Аня", "Боря", "Вика"});
        const auto look = [&] {
            seen.areas.push_back(form->Label5->text());
            seen.boards.push_back(form->Label3->text());
            seen.removals.push_back(form->Label4->text());
        };
        look();
        gamescreen::Click(form->cmd[1]);  // wrong
        look();
        ScriptDraws({3});
        gamescreen::Click(form->Label4);
        look();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
        QApplication::sendEvent(form, &key);  // right
        look();
        form->TimeLeft = 0;
        form->Timer1_Timer();  // time-out
        look();
        for (const auto& box : MessageBoxes()) {
            seen.boxes.push_back(box.title + "|" + box.text);
        }
        for (int32_t i = 1; i <= m1::PlayerCount; ++i) {
            seen.scores.push_back(m1::Players[i].Score);
        }
        testsupport::CloseAllWindows();
        testsupport::ClearMessageBoxes();
        return seen;
    };
    const Seen hotSeat = play(screens::GameType::HotSeat);
    const Seen server = play(screens::GameType::PhoneServer);
    EXPECT_EQ(hotSeat.boxes.size(), 3u);
    EXPECT_EQ(hotSeat.scores, (std::vector<int32_t>{0, 1, 0}));
    EXPECT_TRUE(hotSeat == server);
    EXPECT_EQ(hotSeat.areas, server.areas);
    EXPECT_EQ(hotSeat.boards, server.boards);
    EXPECT_EQ(hotSeat.boxes, server.boxes);
}

}  // namespace
