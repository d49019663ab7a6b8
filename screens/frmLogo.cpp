#include "screens/frmLogo.h"

#include <QPainter>

#include "engine/m1.h"
#include "platform/Colors.h"
#include "platform/CommandButton.h"
#include "platform/Fonts.h"
#include "platform/FormRegistry.h"
#include "platform/Resources.h"
#include "platform/Twips.h"
#include "screens/CentreOnScreen.h"
#include "screens/PlaceApart.h"
#include "screens/QuitGame.h"
#include "screens/ShowDlg.h"
#include "screens/frmDlg.h"

BRIVLO_REGISTER_FORM(frmLogo);

using platform::TwipsRect;

frmLogo::frmLogo() : Form(QStringLiteral("frmLogo")) {
    // No border: the caption is seen only on the task bar.
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Знатокус .ЗЕТ"));
    setFixedSize(platform::TwipsSize(8100, 5820));
    BuildTitle();
    BuildButtons();
    CentreOnScreen(this);
}

void frmLogo::BuildTitle() {
    Label1 = platform::MakeLabel(QStringLiteral("Label1"), this, TwipsRect(360, 480, 7455, 1575),
                                 platform::InstalledDesignFont(QStringLiteral("Verdana"), 48, true),
                                 0x00808080);
    Label1->setText(QStringLiteral("Знатокус"));

    // Created after Label1, so it lies over its right part.
    Label2 = platform::MakeLabel(QStringLiteral("Label2"), this, TwipsRect(4800, 960, 3615, 1575),
                                 platform::InstalledDesignFont(QStringLiteral("Verdana"), 60, true),
                                 0x0000FFFF);
    Label2->setText(QStringLiteral(".ЗЕТ"));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(TwipsRect(6360, 4200, 1590, 1410));
    Image1->setPixmap(platform::WindowPicture(QStringLiteral("logo")));
}

void frmLogo::BuildButtons() {
    // The window's own font and the system's colours, opaque.
    Label3 = new platform::Label(QStringLiteral("Label3"), this);
    Label3->setGeometry(TwipsRect(7920, 0, 255, 255));
    Label3->setText(QStringLiteral(" x"));
    Label3->setTransparent(false);
    Label3->setBackColor(platform::ColorOf(0x8000000F));
    Label3->setForeColor(platform::ColorOf(0x80000012));
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(Label3, &platform::Label::Click, this, &frmLogo::Label3_Click);

    Command1 = new platform::CommandButton(QStringLiteral("Новая игра"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(TwipsRect(120, 5280, 1695, 375));
    connect(Command1, &QPushButton::clicked, this, &frmLogo::Command1_Click);

    Command2 = new platform::CommandButton(QStringLiteral("About"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(TwipsRect(2040, 5280, 1695, 375));
    connect(Command2, &QPushButton::clicked, this, &frmLogo::Command2_Click);
}

void frmLogo::Form_Load() {
    m1::CreateQuest();
    // Back from a won game with the winner's panel open: the two go side by side, so that the
    // panel covers none of the buttons when the title screen is brought back.
    if (frmDlg* panel = TheDlg(); panel && panel->isVisible()) {
        PlaceApart(this, {Command1, Command2, Label3}, panel);
    }
}

void frmLogo::Label3_Click() {
    QuitGame();
}

void frmLogo::Command1_Click() {
    platform::forms::Unload(this);
    platform::forms::Show(QStringLiteral("Form1"));
}

void frmLogo::Command2_Click() {
    ShowDlg(QStringLiteral("Версия 1.00, сборка ") + QString::number(platform::ProgramRevision()) +
                QStringLiteral(" предварительная"),
            QStringLiteral("Знатокус .ЗЕТ"));
}

void frmLogo::paintEvent(QPaintEvent*) {
    // Painted rather than set in the palette, so the buttons and " x" keep the default colours.
    QPainter(this).fillRect(rect(), platform::ColorOf(0x00000000));
}
