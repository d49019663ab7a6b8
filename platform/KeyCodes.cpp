/*
 * Translates Qt's key, mouse button and modifier values into the plain integers the event
 * procedures take.
 */
#include "platform/KeyCodes.h"

#include "engine/Cp1251.h"

namespace platform {

std::optional<int> AnsiKeyCode(const QKeyEvent& event) {
    if (!KeyTypesCharacter(event)) {
        return std::nullopt;
    }
    const std::string bytes = m1::EncodeCp1251(QString(event.text().at(0)).toStdString());
    if (bytes.empty()) {
        return std::nullopt;
    }
    // Through unsigned char, so that a code from 128 up does not turn negative where char is
    // signed: byte 0xC0 gives 192, not -64.
    return static_cast<unsigned char>(bytes.front());
}

int MouseButtonCode(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return 1;
        case Qt::RightButton:
            return 2;
        case Qt::MiddleButton:
            return 4;
        default:
            return 0;
    }
}

int ShiftStateCode(Qt::KeyboardModifiers modifiers) {
    // The bits combine: Shift with Alt gives 1 | 4 = 5.
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

}  // namespace platform
