// A launcher started from the desktop's menu has no terminal to read its errors on: the error
// is then also shown in a small window, and the launcher ends when the player closes it.
#pragma once

#include <string>

namespace launcher {

// Shows text in a message box and waits until it is closed. The box is the program at
// windowProgram (brivlo-error-window, beside the game), run as a child: the launcher itself
// links no window code, so every start of the game stays as quick as it was, and a display
// that cannot be reached ends only the child. The child's own output goes nowhere: the text is
// on standard error already. Nothing is shown when the program cannot be run.
void ShowErrorWindow(const std::string& windowProgram, const std::string& text);

}  // namespace launcher
