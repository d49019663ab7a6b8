#include "authoring/TextDecoding.h"

#include "engine/TextEncoding.h"

namespace authoring {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

}  // namespace

void AppendUtf8(std::string& out, uint32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        out += kReplacementCharacter;
    } else if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string RepairUtf8(std::string_view text, bool* replaced) {
    std::string out;
    out.reserve(text.size());
    bool any = false;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t length = m1::Utf8SequenceLength(text.substr(pos));
        if (length == 0) {
            out += kReplacementCharacter;
            any = true;
            ++pos;
        } else {
            out.append(text.substr(pos, length));
            pos += length;
        }
    }
    if (replaced != nullptr) {
        *replaced = any;
    }
    return out;
}

std::optional<std::string> DecodeBase64(std::string_view text, bool strict) {
    size_t padding = 0;
    while (padding < 2 && text.size() > padding && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    if (strict && text.size() % 4 != 0) {
        return std::nullopt;
    }
    const std::string_view body = text.substr(0, text.size() - padding);
    if (body.size() % 4 == 1 || (padding > 0 && (body.size() + padding) % 4 != 0)) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(body.size() / 4 * 3 + 2);
    uint32_t bits = 0;
    int32_t count = 0;
    for (const char c : body) {
        const int value = Base64Value(c);
        if (value < 0) {
            return std::nullopt;
        }
        bits = (bits << 6) | static_cast<uint32_t>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    // The bits that did not make a whole byte must be zero, as every encoder writes them.
    if ((bits & ((1U << count) - 1U)) != 0) {
        return std::nullopt;
    }
    return out;
}

std::string DecodePercent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && pos + 2 < text.size() && HexValue(text[pos + 1]) >= 0 &&
                   HexValue(text[pos + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[pos + 1]) * 16 + HexValue(text[pos + 2]));
            pos += 2;
        } else {
            out += c;
        }
    }
    return out;
}

bool HasPercentSequence(std::string_view text) {
    for (size_t pos = 0; pos + 2 < text.size(); ++pos) {
        if (text[pos] == '%' && HexValue(text[pos + 1]) >= 0 && HexValue(text[pos + 2]) >= 0) {
            return true;
        }
    }
    return false;
}

}  // namespace authoring
