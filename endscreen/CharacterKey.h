// Which key presses count as a typed character for the end screen.
#pragma once

class QKeyEvent;

namespace endscreen {

// True for keys that type a character as on Windows: printable characters, Enter, Esc,
// Backspace, Tab and Ctrl with a letter. Delete, Insert, arrows, F1 and Shift type none; X
// gives Delete the text DEL (0x7F) all the same, so the text alone does not tell.
bool TypesCharacter(const QKeyEvent& event);

}  // namespace endscreen
