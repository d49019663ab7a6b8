#include "endscreen/PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

namespace endscreen {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    // The system window colour behind the picture; hidden while the picture fills the box.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void PictureBox::setPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    pressed_ = true;
    event->accept();
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click) {
        emit Click();
    }
}

}  // namespace endscreen
