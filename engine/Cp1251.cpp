/*
 * Converts text between Windows-1251 and UTF-8 one character at a time, with the code point as the
 * middle step. Decoding turns each byte into a character and appends its UTF-8 form; encoding
 * reads a UTF-8 sequence and looks for its byte. The fitting test takes the same steps as encoding
 * but writes nothing, so the two agree on which characters can be held.
 */
#include "engine/Cp1251.h"

#include <array>
#include <cstdint>

namespace m1 {
namespace {

// Characters of the bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order.
constexpr std::array<char16_t, 64> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

// ASCII stands for itself and the top 64 bytes follow by arithmetic: 0xE0 gives 0x0410 + 0x20 =
// U+0430. Only the 64 bytes between need the table.
char16_t CharOfByte(unsigned char byte) {
    if (byte < 0x80) {
        return byte;
    }
    if (byte >= 0xC0) {
        return static_cast<char16_t>(0x0410 + (byte - 0xC0));
    }
    return kHighHalf[byte - 0x80];
}

// The byte for a character, or '?' when the code page has none.
char ByteOfChar(char32_t ch) {
    if (ch < 0x80) {
        return static_cast<char>(ch);
    }
    if (ch >= 0x0410 && ch <= 0x044F) {
        return static_cast<char>(0xC0 + (ch - 0x0410));
    }
    // The place in the table gives the byte: U+0401 stands at index 40, so it becomes 0x80 + 40 =
    // 0xA8.
    for (size_t i = 0; i < kHighHalf.size(); ++i) {
        if (kHighHalf[i] == ch) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

// Three bytes are the longest form needed for a 16-bit character, and CharOfByte yields no
// surrogates. U+0410 takes the middle branch and becomes D0 90.
void AppendUtf8(std::string& out, char16_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

// Reads one UTF-8 sequence at pos; a malformed one yields U+FFFD and skips one byte.
char32_t NextCodePoint(std::string_view s, size_t& pos) {
    const auto lead = static_cast<unsigned char>(s[pos]);
    int length = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    } else {
        ++pos;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (pos + length > s.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(s[pos + i]);
        if ((next & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the byte that broke the sequence is read again as
            // a start: D0 41 gives U+FFFD and then "A".
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // Indexed by length, the smallest value that needs so many bytes. C0 80 decodes to 0, below
    // 0x80, and is refused as an overlong form; surrogates and values above U+10FFFF are refused
    // too.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += length;
    return cp;
}

}  // namespace

std::string DecodeCp1251(std::string_view bytes) {
    std::string out;
    // Two bytes for each input byte covers Cyrillic; text rich in three-byte characters such as
    // U+2014 may still make the string grow.
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        AppendUtf8(out, CharOfByte(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string EncodeCp1251(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        out += ByteOfChar(NextCodePoint(utf8, pos));
    }
    return out;
}

bool FitsCp1251(std::string_view utf8) {
    size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t ch = NextCodePoint(utf8, pos);
        // ByteOfChar returns "?" both for a real question mark and for a character without a byte,
        // so the real one is let through first.
        if (ch == 0xFFFD || (ch != '?' && ByteOfChar(ch) == '?')) {
            return false;
        }
    }
    return true;
}

}  // namespace m1
