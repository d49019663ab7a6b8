// Moving a window without a title bar by a press on its background or one of its labels.
#pragma once

#include <QMouseEvent>
#include <QWidget>

namespace platform {

// Moves pressed's window with the mouse while the left button that went down with press stays
// held. The move begins only once the pointer has gone the system's drag distance from the
// press: a window manager asked to move a window on a bare press (a tap, a quick click) may get
// the request after the button is up and then keep the window on the pointer. The window system
// moves the window where it can; without a window manager it follows the mouse by hand.
void DragWindow(QWidget* pressed, const QMouseEvent& press);

}  // namespace platform
