/*
 * Turns Qt's close and key events into the event procedures a window overrides, and tells the
 * registry when a window has closed.
 */
#include "platform/Form.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "platform/FormRegistry.h"
#include "platform/KeyCodes.h"

namespace platform {

Form::Form(const QString& name, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
}

void Form::closeEvent(QCloseEvent* event) {
    bool cancel = false;
    Form_Unload(cancel);
    if (cancel) {
        event->ignore();
        return;
    }
    event->accept();
    // Reached only when Form_Unload did not cancel, so a window that stays open stays registered.
    forms::Forget(this);
}

void Form::keyPressEvent(QKeyEvent* event) {
    if (const auto code = AnsiKeyCode(*event)) {
        Form_KeyPress(*code);
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace platform
