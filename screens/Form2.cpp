/*
 * Builds the rules window and, when it is unloaded, writes the settings into the shared game
 * state. The constructor runs three build steps, each creating one frame and wiring its signals.
 * While the window is open, the handlers change just the window itself: Option2_Click records the
 * mode in Mode, the rest refresh the display or show help. Form_Unload then reads Mode, the scroll
 * bar and the radio buttons, and writes to m1 and the game type. The player table must be filled
 * before that, as Form1 does when it closes.
 */
#include "screens/Form2.h"

#include "engine/m1.h"
#include "platform/Fonts.h"
#include "platform/FormRegistry.h"
#include "platform/PushOptionButton.h"
#include "platform/Resources.h"
#include "platform/Twips.h"
#include "screens/GameType.h"
#include "screens/LikelyJoinAddress.h"
#include "screens/ScoringModes.h"
#include "screens/ShowDlg.h"
#include "screens/ToolWindow.h"
#include "screens/frmBrivlo.h"

using platform::TwipsRect;

Form2::Form2() : Form(QStringLiteral("Form2")) {
    setWindowTitle(QStringLiteral("Правила игры"));
    MakeFixedToolWindow(this, 416, 295);
    // Qt's default Tab order follows creation order, so the order of these steps, with Command2
    // last, also decides how the keyboard moves through the window.
    BuildGameTypes();
    BuildModes();
    BuildRemovals();
    Command2 = MakeButton(QStringLiteral("Command2"), QStringLiteral("Далее"), this,
                          TwipsRect(3960, 3720, 1335, 375));
    connect(Command2, &QPushButton::clicked, this, &Form2::Command2_Click);
}

void Form2::BuildGameTypes() {
    // The shared computer, or the computer hosting the game for the players' phones; the client
    // end of a network game is shown but cannot be chosen.
    Frame1 = MakeFrame(QStringLiteral("Frame1"), QStringLiteral("Тип игры"), this,
                       TwipsRect(120, 120, 2775, 2535));
    const QString gameTypes[] = {QStringLiteral("Hot Seat (по очереди)"),
                                 QStringLiteral("TCP/IP сервер"), QStringLiteral("TCP/IP клиент")};
    for (int i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(gameTypes[i], Frame1);
        Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        // Rows are 360 twips apart: the third starts at 360 + 720 = 1080 and ends at 1335, just
        // above Label1 at 1440.
        Option1[i]->setGeometry(TwipsRect(240, 360 + 360 * i, 2295, 255));
        Option1[i]->setEnabled(i < 2);
    }
    Label1 = new QLabel(Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(TwipsRect(360, 1440, 1815, 255));
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(TwipsRect(240, 1680, 2055, 285));
    Text1->setReadOnly(true);
    Command1 = MakeButton(QStringLiteral("Command1"), QStringLiteral("?"), Frame1,
                          TwipsRect(2160, 2160, 495, 255));
    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
    // One connection is enough: radio buttons in the same frame exclude each other, so switching
    // between the two enabled choices toggles Option1[1] either way.
    connect(Option1[1], &QRadioButton::toggled, this, &Form2::Option1_Click);
    // During a game the rules screen changes the rules only: the game keeps the type it began
    // with.
    const bool gameRuns = platform::forms::Find(QStringLiteral("frmBrivlo")) != nullptr;
    // The stored type is consulted only while a game is open; at set-up the window starts on Hot
    // Seat.
    const bool server = gameRuns && screens::ChosenGameType() == screens::GameType::PhoneServer;
    Option1[server ? 1 : 0]->setChecked(true);
    // Disabling both buttons also tells Form_Unload to leave the stored game type alone.
    if (gameRuns) {
        Option1[0]->setEnabled(false);
        Option1[1]->setEnabled(false);
    }
    // Called directly because checking Option1[0] does not toggle Option1[1], so no signal would
    // set the label, address and help button for Hot Seat.
    Option1_Click();
}

void Form2::BuildModes() {
    Frame2 = MakeFrame(QStringLiteral("Frame2"), QStringLiteral("Правила игры"), this,
                       TwipsRect(3120, 120, 3015, 3255));
    const QString modes[] = {QStringLiteral("Классик"), QStringLiteral("Азарт"),
                             QStringLiteral("Тактик"), QStringLiteral("Мастер сложных")};
    Option2Group = new QButtonGroup(this);
    Option2Group->setExclusive(true);
    for (int i = 0; i < 4; ++i) {
        Option2[i] = new platform::PushOptionButton(modes[i], Frame2);
        Option2[i]->setObjectName(QStringLiteral("Option2(%1)").arg(i));
        Option2[i]->setGeometry(TwipsRect(240, 360 + 600 * i, 2535, 495));
        // The id given here is what idClicked passes to Option2_Click, and it ends up as the index
        // into kScoringModes, so button order and table order must agree.
        Option2Group->addButton(Option2[i], i);
    }
    // setChecked does not emit idClicked, so Mode keeps its initial 0, which must match the button
    // pressed here.
    Option2[0]->setChecked(true);
    connect(Option2Group, &QButtonGroup::idClicked, this, &Form2::Option2_Click);
    Command4 = MakeButton(QStringLiteral("Command4"), QStringLiteral("?"), Frame2,
                          TwipsRect(2400, 2880, 495, 255));
    connect(Command4, &QPushButton::clicked, this, &Form2::Command4_Click);
}

void Form2::BuildRemovals() {
    Frame3 = MakeFrame(QStringLiteral("Frame3"), QStringLiteral("Число неверных"), this,
                       TwipsRect(120, 2760, 2775, 1575));
    Label2 = new QLabel(QStringLiteral("3"), Frame3);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(TwipsRect(1920, 240, 615, 615));
    Label2->setFont(platform::DesignFont(QStringLiteral("MS Sans Serif"), 24));
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    HScroll1 = new QScrollBar(Qt::Horizontal, Frame3);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setGeometry(TwipsRect(240, 840, 2295, 255));
    HScroll1->setRange(0, 15);
    HScroll1->setSingleStep(1);
    HScroll1->setPageStep(1);
    // Set before valueChanged is connected, so HScroll1_Change does not run for it; the "3" Label2
    // is created with has to match.
    HScroll1->setValue(3);
    // The count follows the value, not the thumb while it is dragged.
    HScroll1->setTracking(false);
    connect(HScroll1, &QScrollBar::valueChanged, this, &Form2::HScroll1_Change);
    Command3 = MakeButton(QStringLiteral("Command3"), QStringLiteral("?"), Frame3,
                          TwipsRect(2160, 1200, 495, 255));
    connect(Command3, &QPushButton::clicked, this, &Form2::Command3_Click);
}

void Form2::Option2_Click(int Index) {
    Mode = static_cast<int16_t>(Index);
}

void Form2::HScroll1_Change() {
    Label2->setText(QString::number(HScroll1->value()));
}

void Form2::Option1_Click() {
    const bool server = Option1[1]->isChecked();
    Label1->setText(server ? QStringLiteral("Адрес для телефонов:") : QString());
    // During a server game, the address its phones use; before it, the one they will likely use.
    const auto* game = qobject_cast<frmBrivlo*>(platform::forms::Find(QStringLiteral("frmBrivlo")));
    // Falls back to the likely address both when no game screen is open and when the open one has
    // no Phones().
    const QString address =
        game && game->Phones() ? game->Phones()->JoinAddress() : screens::LikelyJoinAddress();
    Text1->setText(server ? address : QString());
    Text1->setEnabled(server);
    Command1->setEnabled(server);
}

void Form2::Command1_Click() {
    ShowDlg(QStringLiteral(
                "Компьютер остаётся большим экраном и ведёт игру, а каждый игрок может отвечать "
                "со своего телефона.\r\n\r\n"
                "После «Далее» откроется окно «Подключение телефонов» с адресом, кодом комнаты и "
                "QR-кодом. Телефон должен быть в той же сети (Wi-Fi), что и компьютер; интернет "
                "не нужен. Откройте адрес в браузере телефона или наведите камеру на QR-код, "
                "введите код и выберите своё имя.\r\n\r\n"
                "На ходу игрока с телефоном отвечают только с его телефона; за остальных "
                "отвечают за компьютером, как в Hot Seat. Окно подключения снова открывается из "
                "«МЕНЮ»."),
            QStringLiteral("TCP/IP сервер"));
}

void Form2::Command3_Click() {
    ShowDlg(platform::LoadResString(102), QStringLiteral("Неверные"));
}

void Form2::Command4_Click() {
    ShowDlg(platform::LoadResString(101), QStringLiteral("Правила игры"));
}

// Unload comes first so that the rules are stored before the game screen is shown. No member is
// used after it, so the handler does not depend on the form outliving that call.
void Form2::Command2_Click() {
    platform::forms::Unload(this);
    // During a game the game screen is open already and is only brought forward.
    platform::forms::Show(QStringLiteral("frmBrivlo"));
}

void Form2::Form_Unload(bool& cancel) {
    (void)cancel;  // the rules screen always closes
    // Option1[0] is enabled only if no game was open when the window was built, so its state
    // serves as the "still at set-up" flag.
    if (Option1[0]->isEnabled()) {
        screens::ChooseGameType(Option1[1]->isChecked() ? screens::GameType::PhoneServer
                                                        : screens::GameType::HotSeat);
    }
    m1::GameRules = kScoringModes[Mode];
    const int32_t removals = HScroll1->value();
    // Slot 0 is a placeholder, so players occupy slots 1 to PlayerCount: with three players the
    // table has 4 records and lastSlot is min(3, 3) = 3. The size limit keeps the index inside the
    // table; an empty table gives -1 and the loop does not run.
    const int32_t lastSlot = std::min<int32_t>(m1::PlayerCount, int32_t(m1::Players.size()) - 1);
    for (int32_t slot = 1; slot <= lastSlot; ++slot) {
        // Assigned, not added: closing this window during a game replaces whatever count each
        // player had left.
        m1::Players[slot].Helps = removals;
    }
}

BRIVLO_REGISTER_FORM(Form2);
