#include "engine/BlankText.h"

#include "engine/TextEncoding.h"

namespace m1 {
namespace {

bool IsBlankCharacter(char32_t c) {
    switch (c) {
        case U' ':
        case U'\t':
        case U'\n':
        case U'\v':
        case U'\f':
        case U'\r':
        case 0x85:    // next line
        case 0xA0:    // no-break space
        case 0xAD:    // soft hyphen, shown only where a line breaks
        case 0x034F:  // combining grapheme joiner
        case 0x061C:  // Arabic letter mark
        case 0x180E:  // Mongolian vowel separator
        case 0x2028:  // line separator
        case 0x2029:  // paragraph separator
        case 0x202F:  // narrow no-break space
        case 0x205F:  // medium mathematical space
        case 0x3000:  // ideographic space
        case 0xFEFF:  // zero-width no-break space
            return true;
        default:
            break;
    }
    return (c >= 0x2000 && c <= 0x200F) ||  // the typographic spaces, zero-width ones, marks
           (c >= 0x202A && c <= 0x202E) ||  // direction embeddings and overrides
           (c >= 0x2060 && c <= 0x2064) ||  // word joiner and the invisible operators
           (c >= 0x2066 && c <= 0x206F);    // direction isolates and the deprecated formats
}

// The character at the start of a well-formed sequence of the given length.
char32_t CharacterAt(std::string_view bytes, size_t length) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    if (length == 1) {
        return s[0];
    }
    char32_t c = s[0] & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        c = (c << 6) | (s[k] & 0x3F);
    }
    return c;
}

}  // namespace

bool LooksBlank(std::string_view utf8) {
    while (!utf8.empty()) {
        const size_t length = Utf8SequenceLength(utf8);
        if (length == 0 || !IsBlankCharacter(CharacterAt(utf8, length))) {
            return false;
        }
        utf8.remove_prefix(length);
    }
    return true;
}

bool LineLooksBlank(std::string_view bytes) {
    // Nearly every name starts with a letter, which answers without decoding the line: a blank
    // line starts with a blank character, in Windows-1251 one of 09-0D, 20, A0 and AD, in UTF-8
    // one whose first byte is C2, CD, D8 or E1-E3 or EF.
    if (!bytes.empty()) {
        switch (static_cast<unsigned char>(bytes[0])) {
            case 0x09:
            case 0x0A:
            case 0x0B:
            case 0x0C:
            case 0x0D:
            case 0x20:
            case 0xA0:
            case 0xAD:
            case 0xC2:
            case 0xCD:
            case 0xD8:
            case 0xE1:
            case 0xE2:
            case 0xE3:
            case 0xEF:
                break;
            default:
                return false;
        }
    }
    return LooksBlank(DecodeGameLine(bytes));
}

}  // namespace m1
