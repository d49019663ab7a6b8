#include "platform/KeyCodes.h"

#include "engine/Cp1251.h"

namespace platform {

bool KeyTypesCharacter(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.isEmpty()) {
        return false;
    }
    // Of the keys without a letter of their own only these type a character on Windows; X
    // also gives Delete a text (DEL, 0x7F), and Delete types nothing there.
    const int key = event.key();
    if (key >= Qt::Key_Escape && key != Qt::Key_unknown) {
        switch (key) {
            case Qt::Key_Escape:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Backspace:
            case Qt::Key_Return:
            case Qt::Key_Enter:
                break;
            default:
                return false;
        }
    }
    // Control codes come from Ctrl with a letter (or Enter, Esc, ...); NUL, DEL and the C1
    // codes never from a key.
    const char16_t code = text.at(0).unicode();
    return code != 0 && code != 0x7F && !(code >= 0x80 && code < 0xA0);
}

std::optional<int> AnsiKeyCode(const QKeyEvent& event) {
    if (!KeyTypesCharacter(event)) {
        return std::nullopt;
    }
    const std::string bytes = m1::EncodeCp1251(QString(event.text().at(0)).toStdString());
    if (bytes.empty()) {
        return std::nullopt;
    }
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
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

}  // namespace platform
