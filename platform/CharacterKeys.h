// Which key presses type a character, as the game and the end screen both take them.
#pragma once

class QKeyEvent;

namespace platform {

// True when the key press types a character as on Windows: printable characters, Enter, Esc,
// Backspace, Tab and Ctrl with a letter; not Delete, Insert, arrows, F1, Shift and the like. X
// gives Delete the text DEL (0x7F) all the same, so the text alone does not tell.
bool KeyTypesCharacter(const QKeyEvent& event);

}  // namespace platform
