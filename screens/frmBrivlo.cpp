#include "screens/frmBrivlo.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include "controls/PropertyBag.h"
#include "engine/m1.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/FormRegistry.h"
#include "platform/KeyCodes.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "platform/Twips.h"
#include "platform/WindowDrag.h"
#include "screens/CentreOnScreen.h"
#include "screens/GameScreenLayout.h"
#include "screens/QuitGame.h"

BRIVLO_REGISTER_FORM(frmBrivlo);

using platform::ColorOf;
using platform::DesignFont;
using platform::TwipsRect;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

frmBrivlo::frmBrivlo() : Form(QStringLiteral("frmBrivlo")) {
    // No title bar: the window is dragged by its background. A frameless window looks the same
    // with or without a window manager, where a title-less dialog frame would depend on it.
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(platform::TwipsSize(gamescreen::ScreenSizeTwips().width(),
                                     gamescreen::ScreenSizeTwips().height()));
    setWindowIcon(platform::ProgramIcon());
    background_ = platform::WindowPicture(QStringLiteral("frmBrivlo"));

    BuildTimer();
    BuildAnswerButtons();
    BuildLabels();
    BuildMenu();
    CentreOnScreen(this);
}

void frmBrivlo::BuildTimer() {
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frmBrivlo::Timer1_Timer);
}

void frmBrivlo::BuildAnswerButtons() {
    for (int i = 1; i <= 4; ++i) {
        auto* button = new KhsfButt(this);
        button->setObjectName(QStringLiteral("cmd(%1)").arg(i));
        const QPoint place = gamescreen::AnswerPlaceTwips(i);
        button->setGeometry(TwipsRect(place.x(), place.y(), gamescreen::kAnswerWidthTwips,
                                      gamescreen::kAnswerHeightTwips));
        button->ReadProperties(gamescreen::AnswerButtonProperties());
        // Keys always reach the window itself, which answers by key before anything else.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &KhsfButt::Click, this, [this, i] { cmd_Click(i); });
        cmd[i] = button;
    }
}

void frmBrivlo::BuildLabels() {
    using platform::MakeLabel;
    Label7 = MakeLabel(QStringLiteral("Label7"), this, TwipsRect(255, 5430, 6000, 255),
                       DesignFont(QStringLiteral("Courier New"), 8.25), 0x0000FFFF);

    Label6 = new platform::Label(QStringLiteral("Label6"), this);
    Label6->setGeometry(TwipsRect(6720, 5160, 855, 495));
    connect(Label6, &platform::Label::Click, this, &frmBrivlo::Label6_Click);

    const QRect questionArea = gamescreen::QuestionAreaTwips();
    Label5 = MakeLabel(
        QStringLiteral("Label5"), this,
        TwipsRect(questionArea.x(), questionArea.y(), questionArea.width(), questionArea.height()),
        gamescreen::QuestionFont(), gamescreen::kQuestionForeColor);
    Label5->setWordWrap(true);
    Label5->setText(QStringLiteral("Вопрос для %name%") + kCrLf + kCrLf +
                    QStringLiteral("Вопрос #1") + kCrLf + kCrLf + QStringLiteral("Да?"));
    DragBy(Label5);

    Label4 = MakeLabel(QStringLiteral("Label4"), this, TwipsRect(6720, 4800, 855, 255),
                       DesignFont(QStringLiteral("Verdana"), 9, true), 0x00000000,
                       Qt::AlignHCenter | Qt::AlignTop);
    Label4->setTransparent(false);
    Label4->setBackColor(ColorOf(0x00008000));
    Label4->setText(QStringLiteral("0"));
    connect(Label4, &platform::Label::Click, this, &frmBrivlo::Label4_Click);

    Label3 = MakeLabel(QStringLiteral("Label3"), this, TwipsRect(5760, 1440, 1380, 1080),
                       DesignFont(QStringLiteral("Verdana"), 6.75), 0x0000FFFF);
    Label3->setText(
        QStringLiteral("1.Имяпервое 0\r\n2.Имявторое 0\r\n*3.Имятретье 0\r\n"
                       "4.Имячетвертое 0\r\n5.Имяпятое 0\r\n6.Имяшестое 0"));
    Label3->adjustSize();
    connect(Label3, &platform::Label::MouseDown, this,
            [this](int button, int, int, int, const QMouseEvent& press) {
                Label3_MouseDown(button, press);
            });

    const QRect value = gamescreen::QuestionValueTwips();
    Label2 = MakeLabel(QStringLiteral("Label2"), this,
                       TwipsRect(value.x(), value.y(), value.width(), value.height()),
                       DesignFont(QStringLiteral("Verdana"), 9.75), 0x00FFFFFF,
                       Qt::AlignHCenter | Qt::AlignTop);
    Label2->setText(QStringLiteral("Цена вопроса: 0"));
    DragBy(Label2);

    const QRect number = gamescreen::QuestionNumberTwips();
    Label1 = MakeLabel(QStringLiteral("Label1"), this,
                       TwipsRect(number.x(), number.y(), number.width(), number.height()),
                       DesignFont(QStringLiteral("Verdana"), 9.75, true), 0x00FFFFFF,
                       Qt::AlignHCenter | Qt::AlignTop);
    Label1->setText(QStringLiteral("Вопрос 0 из 15"));
    DragBy(Label1);
}

void frmBrivlo::DragBy(platform::Label* label) {
    connect(label, &platform::Label::MouseDown, this,
            [this, label](int button, int, int, int, const QMouseEvent& press) {
                fMove(button, label, press);
            });
}

void frmBrivlo::BuildMenu() {
    mnuCtx = new QMenu(QStringLiteral("mnuCtx"), this);
    mnuCtx->setObjectName(QStringLiteral("mnuCtx"));
    mnuC1 = mnuCtx->addAction(QStringLiteral("Копировать вопрос-ответы в буфер"));
    mnuC1->setObjectName(QStringLiteral("mnuC1"));
    mnuCtx->addSeparator();
    mnuQuit = mnuCtx->addAction(QStringLiteral("Выход"));
    mnuQuit->setObjectName(QStringLiteral("mnuQuit"));
    connect(mnuC1, &QAction::triggered, this, &frmBrivlo::mnuC1_Click);
    connect(mnuQuit, &QAction::triggered, this, &frmBrivlo::mnuQuit_Click);
}

frmBrivlo::~frmBrivlo() {
    // However the screen goes, the phones learn of it and the port closes with it.
    EndPhoneServer(true);
}

void frmBrivlo::Form_Load() {
    ResetTurn();
    StartPhoneServer();
    HandleReply(m1::SendCommand("ask", ""));
    // Names the window on the task bar; no title bar shows it.
    setWindowTitle(QStringLiteral("Знатокус .ЗЕТ"));
    for (int i = 1; i <= 4; ++i) {
        cmd[i]->setPicture(platform::LoadResPicture(200));
    }
}

void frmBrivlo::ResetTurn() {
    m1::CurPlayer = 1;
    m1::CurQuestion = 1;
}

void frmBrivlo::Form_Unload(bool& cancel) {
    // Only a won game closes the screen on its own. A close from outside (Alt+F4, the task bar)
    // would lose the game: it quits like "Выход" only once the players have said so.
    if (GameOver == 1) {
        EndPhoneServer(false);
        return;
    }
    if (!PlayersAgreeToQuit()) {
        cancel = true;
        return;
    }
    EndPhoneServer(true);
    QuitGame();
}

bool frmBrivlo::PlayersAgreeToQuit() {
    const bool turnRuns = Timer1->isActive();
    Timer1->stop();
    const int answer =
        platform::MsgBox(QStringLiteral("Завершить игру? Текущая игра будет потеряна."),
                         platform::kMsgYesNo | platform::kMsgQuestion);
    if (answer == platform::kMsgResultYes) {
        return true;
    }
    if (turnRuns) {
        Timer1->start();  // the turn goes on with the time it had
    }
    return false;
}

void frmBrivlo::resizeEvent(QResizeEvent* event) {
    Form::resizeEvent(event);
    PromptOnceShown();
}

void frmBrivlo::changeEvent(QEvent* event) {
    Form::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) {
        return;
    }
    // Minimise and restore change the window's size state as a resize does. Minimised, nobody
    // sees the clock: the turn stops there, and the one prompt for the pair comes on restore.
    const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    if (isMinimized()) {
        Timer1->stop();
    } else if (before & Qt::WindowMinimized) {
        PromptOnceShown();
    }
}

void frmBrivlo::PromptOnceShown() {
    // The prompt is modal, so it must not open inside the show, resize or restore itself.
    if (resizePending_) {
        return;
    }
    resizePending_ = true;
    QTimer::singleShot(0, this, [this] {
        resizePending_ = false;
        // A box that is open already (a result, the prompt itself) holds the turn stopped,
        // and the next turn starts afresh once it is closed.
        if (isVisible() && !isMinimized() && !QApplication::activeModalWidget()) {
            Form_Resize();
        }
    });
}

void frmBrivlo::Form_Resize() {
    Timer1->stop();
    // The players join before the first question runs.
    if (phones_ && !joinShown_) {
        joinShown_ = true;
        ShowJoinWindow();
    }
    const int result =
        platform::MsgBox(QStringLiteral("Первый игрок готов? Время на ответ у каждого - 45 секунд"),
                         platform::kMsgOkOnly, QStringLiteral("Старт"));
    if (result == platform::kMsgResultOk) {
        TimeLeft = 45;
        EnableTimer();
        // The turn begins afresh here: so it does on the phones, which may answer it once more.
        PublishQuestion({});
    }
}

void frmBrivlo::EnableTimer() {
    if (!Timer1->isActive()) {
        Timer1->start();
    }
}

void frmBrivlo::Timer1_Timer() {
    --TimeLeft;
    if (TimeLeft < 0) {
        Timer1->stop();
        SubmitAnswer(5);
        return;
    }
    static const QString kSpinner[4] = {QStringLiteral("\\"), QStringLiteral("-"),
                                        QStringLiteral("/"), QStringLiteral("|")};
    const QString& spin = kSpinner[TimeLeft % 4];
    Label7->setText(spin + QStringLiteral(" ") + QString::number(TimeLeft) + QStringLiteral(" ") +
                    spin + QStringLiteral("  ") + QString(TimeLeft, QLatin1Char('.')));
    PublishTick();
}

void frmBrivlo::Form_KeyPress(int keyAscii) {
    const int lower = keyAscii >= 'A' && keyAscii <= 'Z' ? keyAscii - 'A' + 'a' : keyAscii;
    if (keyAscii >= '1' && keyAscii <= '4') {
        cmd_Click(keyAscii - '0');
    } else if (lower >= 'a' && lower <= 'd') {
        cmd_Click(lower - 'a' + 1);
    }
}

void frmBrivlo::mousePressEvent(QMouseEvent* event) {
    fMove(platform::MouseButtonCode(event->button()), this, *event);
}

void frmBrivlo::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();  // the second press of a double-click is no MouseDown: no drag
}

void frmBrivlo::fMove(int button, QWidget* pressed, const QMouseEvent& press) {
    if (button == 1) {
        platform::DragWindow(pressed, press);
    }
}

void frmBrivlo::Label3_MouseDown(int button, const QMouseEvent& press) {
    platform::forms::Show(QStringLiteral("Form2"));
    fMove(button, Label3, press);
}

void frmBrivlo::Label4_Click() {
    if (SeatAnswersFromPhone(answering_)) {
        return;  // the phone removes on its own turn
    }
    HandleReply(m1::SendCommand("gethelp", ""));
}

void frmBrivlo::Label6_Click() {
    mnuCtx->popup(QCursor::pos());
}

void frmBrivlo::mnuC1_Click() {
    QString text = Label5->text();
    for (int i = 1; i <= 4; ++i) {
        text += kCrLf + cmd[i]->Caption();
    }
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

void frmBrivlo::mnuQuit_Click() {
    EndPhoneServer(true);
    QuitGame();
}

void frmBrivlo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ColorOf(0x00FF8080));
    painter.drawPixmap(0, 0, background_);
    // Line1, across the lower part of the menu hot spot.
    painter.setPen(ColorOf(0x00FF0000));
    painter.drawLine(platform::Px(6840), platform::Px(5520), platform::Px(7350),
                     platform::Px(5520));
}
