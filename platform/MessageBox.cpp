#include "MessageBox.h"

#include <QApplication>
#include <QMessageBox>

#include "Label.h"

namespace platform {
namespace {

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
        case 32:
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

int MsgBox(const QString& text, int style, const QString& title) {
    const MessageBoxRequest request{text, style, title.isNull() ? QStringLiteral("Brivlo") : title};
    if (Handler()) {
        return Handler()(request);
    }
    QMessageBox box(IconOf(style), request.title, DisplayText(request.text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MsgBox"));
    box.setTextFormat(Qt::PlainText);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    return kMsgResultOk;
}

}  // namespace platform
