// The fixed tool-window frame of the setup screens: a small title bar with only a close
// button, a client area of a fixed size, and no taskbar button.
#pragma once

#include <QWidget>

void MakeFixedToolWindow(QWidget* window, int clientWidthPx, int clientHeightPx);
