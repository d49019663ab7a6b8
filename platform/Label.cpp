/*
 * Adapts QLabel to the windows' event procedures. A press is noted in the click tracker and
 * emitted as MouseDown at once; the release asks the tracker whether it completes a click and only
 * then emits Click. Colours are kept in the label's own palette, and MakeLabel puts a label
 * together from its design values.
 */
#include "platform/Label.h"

#include "platform/Colors.h"

#include <QMouseEvent>

#include "platform/KeyCodes.h"

namespace platform {

QString DisplayText(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // After the CR LF pairs, or each pair would become two breaks: "a\r\nb" would end as "a\n\nb".
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

Label::Label(const QString& name, QWidget* parent) : QLabel(parent) {
    setObjectName(name);
    setTextFormat(Qt::PlainText);
    setTransparent(true);
}

void Label::setTransparent(bool transparent) {
    setAutoFillBackground(!transparent);
}

void Label::setBackColor(const QColor& color) {
    QPalette p = palette();
    // The Window colour fills the label only while autoFillBackground is on, so it does not show
    // until setTransparent(false).
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

void Label::setForeColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void Label::mousePressEvent(QMouseEvent* event) {
    clicks_.Press();
    const QPoint at = event->position().toPoint();
    emit MouseDown(MouseButtonCode(event->button()), ShiftStateCode(event->modifiers()), at.x(),
                   at.y(), *event);
    event->accept();
}

void Label::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = clicks_.Release(*this, *event);
    event->accept();
    // Emitted last: neither the label nor the event is used after the slots have run.
    if (click) {
        emit Click();
    }
}

void Label::mouseDoubleClickEvent(QMouseEvent* event) {
    // A DblClick, which no window handles: neither a second MouseDown nor a second Click.
    event->accept();
}

Label* MakeLabel(const QString& name, QWidget* parent, const QRect& place, const QFont& font,
                 uint32_t foreColor, Qt::Alignment alignment) {
    auto* label = new Label(name, parent);
    label->setGeometry(place);
    label->setFont(font);
    label->setForeColor(ColorOf(foreColor));
    label->setAlignment(alignment);
    return label;
}

}  // namespace platform
