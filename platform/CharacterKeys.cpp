#include "platform/CharacterKeys.h"

#include <QKeyEvent>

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

}  // namespace platform
