// Work that a window's first sight need not wait for.
#pragma once

#include <functional>

class QWidget;

namespace platform {

// Runs work once, right after window has drawn its first frame and handed it to the window
// system; or once it is minimised, or gone, without having drawn one.
void AfterFirstFrame(QWidget* window, std::function<void()> work);

}  // namespace platform
