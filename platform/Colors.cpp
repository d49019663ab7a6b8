/*
 * Turns a 32-bit colour value into a QColor. With the top bit set, the low byte picks a role from
 * the application's current palette; otherwise the value itself holds the three colour bytes.
 */
#include "platform/Colors.h"

#include <QApplication>
#include <QPalette>

namespace platform {
namespace {

QColor SystemColor(uint32_t index) {
    const QPalette palette = QApplication::palette();
    switch (index) {
        case 0x05:  // window background
            return palette.color(QPalette::Base);
        case 0x08:  // window text
            return palette.color(QPalette::WindowText);
        case 0x0D:  // highlight
            return palette.color(QPalette::Highlight);
        case 0x0E:  // highlighted text
            return palette.color(QPalette::HighlightedText);
        case 0x0F:  // button face
            return palette.color(QPalette::Button);
        case 0x12:  // button text
            return palette.color(QPalette::ButtonText);
        // An index without a case gets the window text colour.
        default:
            return palette.color(QPalette::WindowText);
    }
}

}  // namespace

QColor ColorOf(uint32_t value) {
    if (value & 0x80000000u) {
        return SystemColor(value & 0xFFu);
    }
    // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

}  // namespace platform
