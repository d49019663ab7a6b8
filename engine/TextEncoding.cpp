/*
 * Decides whether bytes are already UTF-8 or need decoding. Utf8SequenceLength checks one
 * character, IsValidUtf8 steps through a text by those lengths, and DecodeGameLine keeps valid
 * text and passes the rest to DecodeCp1251.
 */
#include "engine/TextEncoding.h"

#include "engine/Cp1251.h"

namespace m1 {

size_t Utf8SequenceLength(std::string_view bytes) {
    if (bytes.empty()) {
        return 0;
    }
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char lead = s[0];
    if (lead < 0x80) {
        return 1;
    }
    size_t length = 0;
    unsigned char low = 0x80;   // the range of the second byte, which rules out the
    unsigned char high = 0xBF;  // overlong forms, the surrogates and values past U+10FFFF
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 80 80 would be an overlong form, so after E0 the second byte starts at A0; after ED
        // it ends at 9F, before the surrogates.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size is tested first, so a sequence cut off at the end gives 0 before s[1] is read.
    if (bytes.size() < length || s[1] < low || s[1] > high) {
        return 0;
    }
    for (size_t k = 2; k < length; ++k) {
        if ((s[k] & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

bool IsValidUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        // ASCII runs are the most of any text: one byte at a time without the call.
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const size_t length = Utf8SequenceLength(bytes.substr(i));
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

bool HasByteAbove7F(std::string_view bytes) {
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) > 0x7F) {
            return true;
        }
    }
    return false;
}

bool ReadsAsUtf8(std::string_view line) {
    // Plain ASCII is valid UTF-8 too but tells nothing about the encoding, so it gives false.
    return HasByteAbove7F(line) && IsValidUtf8(line);
}

std::string DecodeGameLine(std::string_view bytes) {
    if (!HasByteAbove7F(bytes) || IsValidUtf8(bytes)) {
        return std::string(bytes);
    }
    // One bad sequence sends the whole line here: CF F0 fails, as F0 is above BF.
    return DecodeCp1251(bytes);
}

}  // namespace m1
