// The pointing hand shown over the picture buttons.
#pragma once

#include <QCursor>

// 32 x 32, its hotspot at the tip of the index finger (12, 1); on a screen of a device pixel
// ratio above 1 the hand drawn at 64 x 64, the hotspot at (24, 2) of its pixels.
QCursor HandCursor();
