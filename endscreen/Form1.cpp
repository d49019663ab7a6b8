#include "endscreen/Form1.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <cmath>

#include "endscreen/PictureBox.h"
#include "platform/CharacterKeys.h"
#include "platform/Pictures.h"

namespace endscreen {

namespace {

// The layout is designed in twips, 15 to the pixel at 96 dots per inch.
constexpr int pixels(int twips) {
    return twips / 15;
}

constexpr int kFormWidth = pixels(9600);
constexpr int kFormHeight = pixels(7200);
constexpr int kPictureLeft = pixels(2100);
constexpr int kPictureTop = pixels(7200);  // level with the window's lower edge
constexpr int kPictureWidth = pixels(5670);
constexpr int kPictureHeight = pixels(8055);
constexpr int kTimerInterval = 50;

}  // namespace

Form1::Form1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      Picture1(new PictureBox(this)),
      Timer1(new QTimer(this)),
      scroll_(kPictureTop, kPictureHeight) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    setFixedSize(kFormWidth, kFormHeight);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    // Key preview: the window takes the keys, the picture box never has the focus.
    setFocusPolicy(Qt::StrongFocus);

    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(kPictureLeft, kPictureTop, kPictureWidth, kPictureHeight);
    // At a device pixel ratio above 1 the credits drawn at twice the pixels, the same size on the
    // screen; the scroll goes by the box's designed height either way.
    Picture1->setPicture(platform::LoadPicture(QStringLiteral(":/credits.png")));
    connect(Picture1, &PictureBox::Click, this, &Form1::Picture1_Click);

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTimerInterval);
    // 40 pixels a second, steadily: a coarse timer would let the steps drift.
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    Timer1->start();

    centreOnScreen();
}

void Form1::centreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void Form1::Timer1_Timer() {
    if (scroll_.Timer1_Timer() == CreditsScroll::Tick::End) {
        Timer1->stop();
        close();
        emit ended();
        return;
    }
    Picture1->move(kPictureLeft, static_cast<int>(std::lround(scroll_.Top())));
}

void Form1::Form_Click() {
    scroll_.requestStop();
}

void Form1::Form_KeyPress() {
    scroll_.requestStop();
}

void Form1::Picture1_Click() {
    scroll_.requestStop();
}

bool Form1::event(QEvent* event) {
    // Every key that types a character counts, Tab too, so this comes before focus handling.
    if (event->type() == QEvent::KeyPress) {
        if (platform::KeyTypesCharacter(*static_cast<QKeyEvent*>(event))) {
            Form_KeyPress();
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void Form1::mousePressEvent(QMouseEvent* event) {
    pressed_ = true;
    event->accept();
}

void Form1::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click) {
        Form_Click();
    }
}

}  // namespace endscreen
