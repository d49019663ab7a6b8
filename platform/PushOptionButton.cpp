#include "platform/PushOptionButton.h"

#include <QColor>
#include <QPalette>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace platform {
namespace {

// The face of a pressed option button in a window of that palette.
QColor PressedFace(const QPalette& palette) {
    // Halfway from the button's face to the selection colour: far from the face, yet light
    // enough for the button's own text colour to stay easy to read.
    const QColor face = palette.color(QPalette::Active, QPalette::Button);
    const QColor tint = palette.color(QPalette::Active, QPalette::Highlight);
    return QColor((face.red() + tint.red()) / 2, (face.green() + tint.green()) / 2,
                  (face.blue() + tint.blue()) / 2);
}

}  // namespace

PushOptionButton::PushOptionButton(const QString& caption, QWidget* parent)
    : CommandButton(caption, parent) {
    setCheckable(true);
}

void PushOptionButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    if (isChecked()) {
        option.state |= QStyle::State_Sunken | QStyle::State_On;
        option.state &= ~QStyle::State_Raised;
        const QColor pressed = PressedFace(palette());
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            option.palette.setColor(group, QPalette::Button, pressed);
        }
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        option.fontMetrics = QFontMetrics(bold);
    }
    painter.drawControl(QStyle::CE_PushButton, option);
}

}  // namespace platform
