#include "ToolWindow.h"

#include "Fonts.h"

void MakeFixedToolWindow(QWidget* window, int clientWidthPx, int clientHeightPx) {
    window->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    window->setFixedSize(clientWidthPx, clientHeightPx);
    // The designs are laid out for this face; the controls inherit it.
    window->setFont(platform::DesignFont("MS Sans Serif", 8.25));
}
