/*
 * Cuts source text into lines and prepares pieces of it for comparing and for notes. It works on
 * UTF-8 bytes, matching blanks and letters of several bytes as whole sequences. Lines and trimmed
 * texts are views into the caller's text, which has to outlive them; the other results are new
 * strings.
 */
#include "authoring/SourceLines.h"

namespace authoring {
namespace {

// The length of the blank the text starts with, 0 when it starts with something else.
size_t LeadingBlank(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    const char c = text.front();
    if (c == ' ' || c == '\t' || c == '\v' || c == '\f') {
        return 1;
    }
    if (text.starts_with("\xC2\xA0")) {
        return 2;
    }
    if (text.starts_with("\xEF\xBB\xBF")) {
        return 3;
    }
    return 0;
}

// Matches the whole sequence, not its last byte: Р is D0 A0 and also ends in A0, but must stay.
size_t TrailingBlank(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    const char c = text.back();
    if (c == ' ' || c == '\t' || c == '\v' || c == '\f') {
        return 1;
    }
    if (text.ends_with("\xC2\xA0")) {
        return 2;
    }
    if (text.ends_with("\xEF\xBB\xBF")) {
        return 3;
    }
    return 0;
}

}  // namespace

std::vector<SourceLine> SplitLines(std::string_view text) {
    std::vector<SourceLine> lines;
    int32_t number = 1;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r') {
            continue;
        }
        lines.push_back({number++, text.substr(start, i - start)});
        // Skips the LF of a CR LF pair, which would otherwise add an empty line and shift all
        // later numbers.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
        }
        start = i + 1;
    }
    if (start < text.size()) {
        lines.push_back({number, text.substr(start)});
    }
    return lines;
}

std::string_view TrimBlanks(std::string_view text) {
    // Measures again after each cut, since blanks of different lengths can be mixed.
    for (size_t n = LeadingBlank(text); n != 0; n = LeadingBlank(text)) {
        text.remove_prefix(n);
    }
    for (size_t n = TrailingBlank(text); n != 0; n = TrailingBlank(text)) {
        text.remove_suffix(n);
    }
    return text;
}

std::string LowerCase(std::string_view text) {
    std::string lower;
    lower.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 'A' && c <= 'Z') {
            lower += static_cast<char>(c - 'A' + 'a');
            continue;
        }
        // Russian capitals are two bytes starting with D0. Each is replaced by two bytes, so the
        // length of the text does not change.
        if (i + 1 < text.size() && (c == 0xD0)) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x90 && next <= 0x9F) {  // А to П
                lower += '\xD0';
                lower += static_cast<char>(next + 0x20);
                ++i;
                continue;
            }
            // The small letters from р on start with D1, so the lead byte changes too: Р, D0 A0,
            // becomes D1 80.
            if (next >= 0xA0 && next <= 0xAF) {  // Р to Я
                lower += '\xD1';
                lower += static_cast<char>(next - 0x20);
                ++i;
                continue;
            }
            if (next == 0x81) {  // Ё
                lower += "\xD1\x91";
                ++i;
                continue;
            }
        }
        lower += static_cast<char>(c);
    }
    return lower;
}

std::string AnswerCount(size_t count) {
    const size_t last = count % 10;
    const size_t lastTwo = count % 100;
    const char* word = "ответов";
    // 11 to 14 keep "ответов" whatever their last digit: 12 and 112 take it, while 22 takes
    // "ответа".
    if (lastTwo < 11 || lastTwo > 14) {
        if (last == 1) {
            word = "ответ";
        } else if (last >= 2 && last <= 4) {
            word = "ответа";
        }
    }
    return std::to_string(count) + " " + word;
}

std::string Quoted(const std::string& text) {
    return "«" + text + "»";
}

std::string ShortForNote(std::string_view text) {
    constexpr size_t kMost = 60;
    if (text.size() <= kMost) {
        return std::string(text);
    }
    size_t cut = kMost;
    // Steps back while the first byte left out continues a character. With two-byte letters after
    // a single ASCII byte, the cut moves from 60 to 59.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return std::string(text.substr(0, cut)) + "…";
}

}  // namespace authoring
