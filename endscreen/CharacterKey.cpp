/*
 * Refuses named keys outside a short list by their key code, then judges the rest by the first
 * character of their text: NUL, DEL and 0x80 to 0x9F do not count, while Ctrl+A, which gives 0x01,
 * does.
 */
#include "endscreen/CharacterKey.h"

#include <QKeyEvent>

namespace endscreen {

bool TypesCharacter(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.isEmpty()) {
        return false;
    }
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
    const char16_t code = text.at(0).unicode();
    return code != 0 && code != 0x7F && !(code >= 0x80 && code < 0xA0);
}

}  // namespace endscreen
