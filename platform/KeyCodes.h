// Keyboard and mouse values as the game's event procedures take them.
#pragma once

#include <QKeyEvent>
#include <QMouseEvent>
#include <optional>

#include "platform/CharacterKeys.h"

namespace platform {

// The character a key press typed, as its code in the Windows Cyrillic code page (a character
// the code page lacks gives "?"); nothing for keys that type no character.
std::optional<int> AnsiKeyCode(const QKeyEvent& event);

// Mouse buttons: 1 left, 2 right, 4 middle. Shift state: 1 Shift, 2 Ctrl, 4 Alt.
int MouseButtonCode(Qt::MouseButton button);
int ShiftStateCode(Qt::KeyboardModifiers modifiers);

}  // namespace platform
