// A launcher started from the desktop's menu has no terminal to read its errors on: the error
// is then also shown in a small window, and the launcher ends when the player closes it.
#pragma once

#include <string>

namespace launcher {

// Shows text in a message box and waits until it is closed. The box lives in a child process,
// so that a display that cannot be reached ends only the child (Qt aborts then), never the
// launcher, which still ends with its own status. The child's own output goes nowhere: the
// text is on standard error already.
void ShowErrorWindow(const std::string& text);

}  // namespace launcher
