// The end of the program after bad game data: a message box, then the end. The window layer
// installs its own handler; without one the box goes to standard error and the process exits 1.
#pragma once

#include <functional>
#include <string>

namespace m1 {

// Message box styles used by the engine's stops.
inline constexpr int kStyleOkOnly = 0;
inline constexpr int kStyleCritical = 16;

// Shows the message and ends the program; must not return (a test handler may throw).
using FatalStopHandler =
    std::function<void(const std::string& text, int style, const std::string& title)>;

// Installs a handler; an empty one restores the standard-error default.
void SetFatalStopHandler(FatalStopHandler handler);

[[noreturn]] void FatalStop(const std::string& text, int style, const std::string& title);

}  // namespace m1
