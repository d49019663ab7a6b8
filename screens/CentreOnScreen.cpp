/*
 * Moves a window so its size() rectangle is centred in the primary screen's available area;
 * without a screen nothing moves.
 */
#include "screens/CentreOnScreen.h"

#include <QGuiApplication>
#include <QScreen>

void CentreOnScreen(QWidget* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    QRect frame(QPoint(0, 0), window->size());
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}
