// The game screen: question, four answer buttons, question number and value, scoreboard,
// removals left and the countdown line. It plays every step through the engine's commands and
// shows the replies.
#pragma once

#include <QAction>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "controls/KhsfButt.h"
#include "network/PhoneTable.h"
#include "platform/Form.h"
#include "platform/Label.h"

class frmBrivlo : public platform::Form {
    Q_OBJECT
  public:
    frmBrivlo();
    ~frmBrivlo() override;

    void Form_Load() override;
    // A close from outside during a game asks first; a won game closes without asking.
    void Form_Unload(bool& cancel) override;
    void Form_KeyPress(int keyAscii) override;
    // The start prompt; runs after the window has been shown, resized or restored.
    void Form_Resize();
    void Timer1_Timer();

    // Shows one engine reply ("%vopr%", "%answer%", "%ubrat%", "%win%"); others change nothing.
    void HandleReply(const std::string& reply);
    // Plays answer 1..4 (5: the time ran out), then asks the next question or ends the game.
    void SubmitAnswer(int answer);
    // A click or key on an answer: ignored on the turn of a seat answered from its phone.
    void cmd_Click(int index);

    void fMove(int button, QWidget* pressed, const QMouseEvent& press);
    void Label3_MouseDown(int button, const QMouseEvent& press);
    void Label4_Click();
    void Label6_Click();
    void mnuC1_Click();
    void mnuQuit_Click();
    void mnuJoin_Click();
    void ResetTurn();

    // A server game: the table of the phones (none in Hot Seat, and none once the game has
    // ended), and the join window. A phone's answer and removal are checked once more here,
    // against the turn the screen shows, before they go the way of a click.
    network::PhoneTable* Phones() const { return phones_; }
    void ShowJoinWindow();
    void PhoneAnswer(int seat, int answer);
    void PhoneRemoval(int seat);

    int32_t GameOver = 0;
    int32_t TimeLeft = 0;

    QTimer* Timer1;
    std::array<KhsfButt*, 5> cmd{};  // 1..4, as the buttons are numbered
    platform::Label* Label1;
    platform::Label* Label2;
    platform::Label* Label3;
    platform::Label* Label4;
    platform::Label* Label5;
    platform::Label* Label6;
    platform::Label* Label7;
    QMenu* mnuCtx;
    QAction* mnuC1;
    QAction* mnuQuit;
    QAction* mnuJoin = nullptr;  // only in a server game

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    // The steps of building the window from its design.
    void BuildTimer();
    void BuildAnswerButtons();
    void BuildLabels();
    void BuildMenu();
    // A press on the label drags the window, as a press on the background does.
    void DragBy(platform::Label* label);

    void ShowQuestion(const std::vector<std::string>& fields);
    void ShowAnswerResult(const std::vector<std::string>& fields);
    void ShowRemoval(const std::vector<std::string>& fields);
    void ShowWinner(const std::vector<std::string>& fields);
    void EnableTimer();
    void PromptOnceShown();
    bool PlayersAgreeToQuit();
    // The answer of a click, a key, a phone or the clock, and what follows it on the screen.
    void PlayAnswer(int index);

    // The server game's side of each step (GamePhones.cpp); all do nothing in Hot Seat.
    void StartPhoneServer();
    // Tells the phones the game is over (the host ended it, unless it was won) and closes the
    // server.
    void EndPhoneServer(bool hostEnded);
    bool SeatAnswersFromPhone(int seat) const;
    bool TurnIsOpen() const;
    void ShowWhoAnswers();
    void RebuildScoreboard();
    void PublishQuestion(const std::vector<std::string>& fields);
    void PublishTick();
    void PublishRemoval(const std::vector<std::string>& fields);
    void PublishResult(const std::vector<std::string>& fields, const QString& text);
    void PublishScores();
    void PublishWinner(const std::vector<std::string>& fields, const QString& text);

    QPointer<network::PhoneTable> phones_;
    int32_t answering_ = 0;  // the player of the question on the screen
    QString questionShown_;  // the question area without the phone's line
    struct {
        int number = 0;
        QString price, text, removalsLeft;
        QStringList answers;
    } lastQuestion_;  // to open the turn again on the phones after the start prompt
    bool joinShown_ = false;

    QPixmap background_;
    bool resizePending_ = false;
};
