#include "screens/ToolWindow.h"

#include "platform/CommandButton.h"
#include "platform/Fonts.h"
#include "platform/WindowHints.h"

void MakeFixedToolWindow(QWidget* window, int clientWidthPx, int clientHeightPx) {
    window->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    window->setFixedSize(clientWidthPx, clientHeightPx);
    // Minimised, a window without a task bar button could not be brought back.
    platform::OfferCloseOnly(window);
    // The designs are laid out for this face; the controls inherit it.
    window->setFont(platform::DesignFont(QStringLiteral("MS Sans Serif"), 8.25));
}

QPushButton* MakeButton(const QString& name, const QString& caption, QWidget* parent,
                        const QRect& place) {
    auto* button = new platform::CommandButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    return button;
}

QGroupBox* MakeFrame(const QString& name, const QString& caption, QWidget* parent,
                     const QRect& place) {
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(name);
    frame->setGeometry(place);
    return frame;
}
