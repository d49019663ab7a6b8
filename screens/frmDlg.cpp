/*
 * Shows a title and a text over a picture in a window without a title bar, and closes on a key
 * press or a click. The constructor lays out the labels, and Form_Load fetches the picture and
 * centres the window. Each way of closing here ends in unloaddlg, which also clears the pointer
 * from TheDlg that ShowDlg uses to reuse an open panel.
 */
#include "screens/frmDlg.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/FormRegistry.h"
#include "platform/Resources.h"
#include "platform/Twips.h"
#include "platform/WindowHints.h"

BRIVLO_REGISTER_FORM(frmDlg);

frmDlg::frmDlg() : Form(QStringLiteral("frmDlg")) {
    // No title bar, no system menu, no close button, but the window manager's plain, resizable
    // border. Qt's flags can only ask for a title bar or no frame at all; the border is asked
    // for beside them.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint);
    platform::OfferPlainBorder(this);
    // Only a starting size: unlike setFixedSize, it leaves the border free to resize the window.
    resize(platform::TwipsSize(6600, 5625));

    Label1 = new platform::Label(QStringLiteral("Label1"), this);
    Label1->setGeometry(platform::TwipsRect(60, 90, 6495, 240));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setFont(platform::DesignFont(QStringLiteral("Verdana"), 8.25));
    Label1->setForeColor(platform::ColorOf(0x80000008u));
    Label1->setText(QStringLiteral("Title"));

    Label2 = new platform::Label(QStringLiteral("Label2"), this);
    Label2->setGeometry(platform::TwipsRect(120, 480, 6375, 5055));
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setWordWrap(true);
    Label2->setFont(platform::DesignFont(QStringLiteral("Verdana"), 9.75));
    Label2->setForeColor(platform::ColorOf(0x80000012u));
    connect(Label2, &platform::Label::Click, this, &frmDlg::Label2_Click);
}

void frmDlg::Form_Load() {
    picture_ = platform::WindowPicture(QStringLiteral("frmDlg"));
    CentreOnScreen();
}

// Centres the frame, not the client area, so the result depends on the frame known at the time of
// the call; ShowDlg therefore calls it again after showing a new panel. Without a primary screen
// the window stays where it is.
void frmDlg::CentreOnScreen() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect placed = frameGeometry();
        placed.moveCenter(screen->availableGeometry().center());
        move(placed.topLeft());
    }
}

void frmDlg::Form_KeyPress(int) {
    unloaddlg();
}

void frmDlg::Form_Click() {
    unloaddlg();
}

void frmDlg::Label2_Click() {
    unloaddlg();
}

void frmDlg::unloaddlg() {
    platform::forms::Unload(this);
    // The pointer is cleared only while it still names this panel, so closing an older one cannot
    // drop a newer one.
    if (TheDlg() == this) {
        TheDlg() = nullptr;
    }
}

void frmDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Black fills whatever the picture leaves uncovered once the window is larger than it.
    painter.fillRect(rect(), Qt::black);
    painter.drawPixmap(0, 0, picture_);
}

void frmDlg::mousePressEvent(QMouseEvent* event) {
    clicks_.Press();
    event->accept();
}

void frmDlg::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();  // the second half of a double-click is no second click
}

void frmDlg::mouseReleaseEvent(QMouseEvent* event) {
    // The event is settled before Form_Click, which unloads the panel, so nothing here touches the
    // window afterwards.
    const bool click = clicks_.Release(*this, *event);
    event->accept();
    if (click) {
        Form_Click();
    }
}
