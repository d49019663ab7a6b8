// Work that a window's first sight need not wait for.
#pragma once

#include <functional>

class QWidget;

namespace platform {

// Runs work once, right after window has drawn its first frame and handed it to the window
// system, or after the window is gone if it never drew one.
void AfterFirstFrame(QWidget* window, std::function<void()> work);

}  // namespace platform
