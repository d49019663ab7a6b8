/*
 * Escapes and restores names byte by byte in one pass, leaving UTF-8 letters whole.
 */
#include "engine/NameField.h"

namespace m1 {
namespace {

constexpr std::string_view kPercent = "%25";
constexpr std::string_view kBar = "%7C";
constexpr std::string_view kBarLower = "%7c";

}  // namespace

std::string NameToField(std::string_view name) {
    std::string field;
    field.reserve(name.size());
    for (const char c : name) {
        if (c == '%') {
            // Without this, a typed "%7C" would come back as "|".
            field += kPercent;
        } else if (c == '|') {
            field += kBar;
        } else {
            field += c;
        }
    }
    return field;
}

std::string NameFromField(std::string_view field) {
    std::string name;
    name.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        // Near the end this is shorter than three and matches no escape.
        const std::string_view rest = field.substr(i, 3);
        if (rest == kPercent) {
            name += '%';
            // The decoded "%" is not read again: "%257C" gives "%7C", not "|".
            i += 2;
        } else if (rest == kBar || rest == kBarLower) {
            name += '|';
            i += 2;
        } else {
            name += field[i];
        }
    }
    return name;
}

}  // namespace m1
