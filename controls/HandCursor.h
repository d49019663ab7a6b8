// The pointing hand shown over the picture buttons.
#pragma once

#include <QCursor>

// 32 x 32, its hotspot at the tip of the index finger (12, 1).
QCursor HandCursor();
