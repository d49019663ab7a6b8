// Moving a window without a title bar by a press on its background or one of its labels.
#pragma once

#include <QMouseEvent>
#include <QWidget>

namespace platform {

// Starts moving pressed's window with the mouse until the button is released. The window
// system does it where it can; without a window manager the window follows the mouse by hand.
void DragWindow(QWidget* pressed, const QMouseEvent& press);

}  // namespace platform
