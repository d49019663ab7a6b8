// Places a window of fixed size in the middle of the screen, as the windows start out.
#pragma once

#include <QWidget>

void CentreOnScreen(QWidget* window);
