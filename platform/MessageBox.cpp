/*
 * Asks or tells the player something in a modal box and returns the result code. MsgBox first
 * gathers its arguments into a request, with the default title filled in; an installed handler
 * answers that request and no box is made. Otherwise the style picks the icon and the buttons, and
 * exec runs an event loop of its own until the box closes.
 */
#include "platform/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "platform/Label.h"
#include "platform/WindowHints.h"

namespace platform {
namespace {

// The low three bits of a style choose the buttons and 0x70 the icon: 36 is 32 | 4, a question
// with two buttons.
constexpr int kButtonsMask = 0x07;

MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}

QMessageBox::Icon IconOf(int style) {
    switch (style & 0x70) {
        case kMsgCritical:
            return QMessageBox::Critical;
        case kMsgInformation:
            return QMessageBox::Information;
        case kMsgQuestion:
            return QMessageBox::Question;
        case 48:
            return QMessageBox::Warning;
        default:
            return QMessageBox::NoIcon;
    }
}

}  // namespace

void SetMessageBoxHandler(MessageBoxHandler handler) {
    Handler() = std::move(handler);
}

int MsgBox(const QString& text, int style, const QString& title, int closeAfterMs) {
    const MessageBoxRequest request{text, style, title.isNull() ? QStringLiteral("Brivlo") : title,
                                    closeAfterMs};
    if (Handler()) {
        return Handler()(request);
    }
    const bool yesNo = (style & kButtonsMask) == kMsgYesNo;
    // With no active window the parent is null and the box stands alone.
    QMessageBox box(IconOf(style), request.title, DisplayText(request.text),
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MsgBox"));
    box.setTextFormat(Qt::PlainText);
    // A message box has its close button and nothing else; minimising one would hide the
    // window it belongs to along with it.
    OfferCloseOnly(&box);
    if (request.title.isEmpty()) {
        KeepTitleEmpty(&box);
    }
    if (yesNo) {
        // The game has no translations loaded; the buttons speak the game's language.
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        // Any result but Yes counts as No.
        return box.exec() == QMessageBox::Yes ? kMsgResultYes : kMsgResultNo;
    }
    box.setEscapeButton(QMessageBox::Ok);
    // Only an OK box gets this far, so closeAfterMs has no effect on a question.
    if (closeAfterMs > 0) {
        QTimer::singleShot(closeAfterMs, &box, &QMessageBox::accept);  // gone with the box
    }
    box.exec();
    return kMsgResultOk;
}

}  // namespace platform
