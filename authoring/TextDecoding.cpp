/*
 * Turns raw bytes into valid UTF-8 and reports by line and column what could not be kept.
 * DecodeSource picks one encoding from the byte order mark or from the balance of sequences and
 * stray bytes, and the matching decoder returns a Marked: the text and the byte offsets of the
 * U+FFFD it put in. Finished then walks that text once, blanks control characters and turns the
 * offsets into notes. The base64 and percent decoders stand apart from this path and give back
 * bytes they don't check as UTF-8.
 */
#include "authoring/TextDecoding.h"

#include <algorithm>

#include "engine/Cp1251.h"
#include "engine/TextEncoding.h"

namespace authoring {
namespace {

// A text decoded from a source, with the offsets of the U+FFFD the decoding put in for what it
// could not read (a U+FFFD the source itself holds is no news to its author).
struct Marked {
    std::string text;
    // Byte offsets into text, in ascending order; Finished walks them with a single index and
    // depends on that order.
    std::vector<size_t> replaced;
};

// Copies well-formed sequences whole and steps over anything else one byte at a time, so a broken
// sequence doesn't swallow what follows: "A", the byte D0, "B" becomes A, U+FFFD, B, with offset 1
// recorded.
Marked RepairedUtf8(std::string_view bytes) {
    Marked out;
    out.text.reserve(bytes.size());
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t length = m1::Utf8SequenceLength(bytes.substr(pos));
        if (length == 0) {
            out.replaced.push_back(out.text.size());
            out.text += kReplacementCharacter;
            ++pos;
        } else {
            out.text.append(bytes.substr(pos, length));
            pos += length;
        }
    }
    return out;
}

// Reads two bytes at a time, joins surrogate pairs and encodes the result as UTF-8. The byte order
// mark must be gone already, or it would come out as a character of the text.
Marked DecodedUtf16(std::string_view bytes, bool bigEndian) {
    const auto unit = [&](size_t at) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return bigEndian ? uint32_t{first} << 8 | second : uint32_t{second} << 8 | first;
    };
    Marked out;
    out.text.reserve(bytes.size());
    size_t pos = 0;
    for (; pos + 1 < bytes.size(); pos += 2) {
        uint32_t cp = unit(pos);
        // The pos + 3 test makes sure a whole second unit follows. When that unit is no low
        // surrogate it isn't consumed here and is read on its own in the next round.
        if (cp >= 0xD800 && cp <= 0xDBFF && pos + 3 < bytes.size()) {
            const uint32_t low = unit(pos + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of two
                // adds to the loop's own, so the pair moves pos by four.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                pos += 2;
            }
        }
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            out.replaced.push_back(out.text.size());
        }
        AppendUtf8(out.text, cp);  // a lone surrogate as U+FFFD
    }
    if (pos < bytes.size()) {  // half a character at the end
        out.replaced.push_back(out.text.size());
        out.text += kReplacementCharacter;
    }
    return out;
}

Marked DecodedCp1251(std::string_view bytes) {
    // The code page's unassigned byte decodes to U+0098, which nothing else here gives.
    constexpr std::string_view kUnassigned = "\xC2\x98";
    const std::string decoded = m1::DecodeCp1251(bytes);
    Marked out;
    out.text.reserve(decoded.size());
    size_t pos = 0;
    // C2 starts a sequence in UTF-8 and is never a continuation byte, so the search can't match
    // across two characters.
    for (size_t at = decoded.find(kUnassigned); at != std::string::npos;
         at = decoded.find(kUnassigned, pos)) {
        out.text.append(decoded, pos, at - pos);
        out.replaced.push_back(out.text.size());
        out.text += kReplacementCharacter;
        pos = at + kUnassigned.size();
    }
    out.text.append(decoded, pos);
    return out;
}

// Whether the bytes read better as UTF-8 with a few stray bytes than as Windows-1251.
bool MostlyUtf8(std::string_view bytes) {
    size_t sequences = 0;
    size_t stray = 0;
    size_t pos = 0;
    while (pos < bytes.size()) {
        if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const size_t length = m1::Utf8SequenceLength(bytes.substr(pos));
        if (length == 0) {
            ++stray;
            ++pos;
        } else {
            ++sequences;
            pos += length;
        }
    }
    // A tie is false: plain ASCII gives 0 > 0, which is why DecodeSource asks about it separately.
    return sequences > stray;
}

struct Replaced {
    size_t count = 0;
    int32_t column = 0;  // of the first one

    void Add(int32_t at) { column = count++ == 0 ? at : column; }
};

// What was replaced on one line.
struct LineMarks {
    int32_t line = 0;
    Replaced unreadable;
    Replaced nul;
    Replaced control;
    unsigned char firstControl = 0;
};

std::string UnreadableNote(size_t count, std::string_view encoding) {
    const bool one = count == 1;
    const std::string many = one ? "" : " (" + std::to_string(count) + ")";
    if (encoding == "UTF-16") {
        return (one ? "знак не в UTF-16" : "знаки не в UTF-16" + many) +
               (one ? " заменён" : " заменены") + " знаком «\xEF\xBF\xBD»";
    }
    if (encoding == "Windows-1251") {
        return (one ? std::string("байт 0x98, которого нет в Windows-1251, заменён")
                    : "байты 0x98" + many + ", которых нет в Windows-1251, заменены") +
               " знаком «\xEF\xBF\xBD»";
    }
    return (one ? std::string("байт не в UTF-8 заменён")
                : "байты не в UTF-8" + many + " заменены") +
           " знаком «\xEF\xBF\xBD»";
}

std::string ControlNote(const LineMarks& marks) {
    if (marks.control.count == 1) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        std::string code = "U+00";
        code += kHex[marks.firstControl >> 4];
        code += kHex[marks.firstControl & 0xF];
        return "управляющий знак " + code + " заменён пробелом";
    }
    return "управляющие знаки (" + std::to_string(marks.control.count) + ") заменены пробелами";
}

// The decoded text with its control characters made blanks, and the notes of every line where
// something was replaced, at the column of the first such character (a file may be one line).
DecodedSource Finished(Marked decoded, std::string_view encoding) {
    DecodedSource out;
    std::string& text = decoded.text;
    std::vector<LineMarks> marks;
    int32_t line = 1;
    int32_t column = 0;  // of the character at i, counted in characters
    // Opens a record the first time something is found on the current line, so marks stays in line
    // order and lines without finds add nothing.
    const auto at = [&]() -> LineMarks& {
        if (marks.empty() || marks.back().line != line) {
            marks.emplace_back().line = line;
        }
        return marks.back();
    };
    size_t next = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Continuation bytes (10xxxxxx) don't count, so the column is in code points: the two
        // bytes of Ж move it by one.
        column += (c & 0xC0) == 0x80 ? 0 : 1;
        if (next < decoded.replaced.size() && decoded.replaced[next] == i) {
            at().unreadable.Add(column);
            ++next;
            // With the loop's ++i this lands after the three bytes of the U+FFFD; the column has
            // already counted its lead byte.
            i += kReplacementCharacter.size() - 1;
            continue;
        }
        // In CR LF the CR is passed over and the LF ends the line, so the pair counts once; a CR
        // without an LF ends a line too.
        if (c == '\n' || (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
            ++line;
            column = 0;
        } else if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7F) {
            LineMarks& where = at();
            if (c == 0) {
                where.nul.Add(column);
            } else {
                where.firstControl = where.control.count == 0 ? c : where.firstControl;
                where.control.Add(column);
            }
            // One byte for one byte, so the offsets still waiting in decoded.replaced stay right.
            text[i] = ' ';
        }
    }
    for (const LineMarks& where : marks) {
        if (where.unreadable.count > 0) {
            out.notes.push_back({where.line, UnreadableNote(where.unreadable.count, encoding),
                                 where.unreadable.column});
        }
        if (where.nul.count > 0) {
            out.notes.push_back(
                {where.line,
                 where.nul.count == 1
                     ? std::string("знак NUL заменён пробелом")
                     : "знаки NUL (" + std::to_string(where.nul.count) + ") заменены пробелами",
                 where.nul.column});
        }
        if (where.control.count > 0) {
            out.notes.push_back({where.line, ControlNote(where), where.control.column});
        }
    }
    // A line can have up to three notes, pushed by kind; the sort puts them in column order within
    // the line.
    std::stable_sort(out.notes.begin(), out.notes.end(),
                     [](const SourceNote& a, const SourceNote& b) {
                         return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    out.text = std::move(text);
    return out;
}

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
    // Comes first because the three-byte branch would otherwise encode a surrogate, which is not
    // valid UTF-8.
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        out += kReplacementCharacter;
    } else if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC gives E2 82 AC: 0x2, then 0x02, then 0x2C under their prefixes.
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
    Marked repaired = RepairedUtf8(text);
    if (replaced != nullptr) {
        *replaced = !repaired.replaced.empty();
    }
    return std::move(repaired.text);
}

DecodedSource DecodeSource(std::string_view bytes) {
    // Bytes FF and FE occur nowhere in UTF-8, so this test can't take a well-formed UTF-8 file for
    // UTF-16.
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        const bool bigEndian = bytes[0] == '\xFE';
        return Finished(DecodedUtf16(bytes.substr(2), bigEndian), "UTF-16");
    }
    if (bytes.starts_with(m1::kUtf8ByteOrderMark)) {
        bytes.remove_prefix(m1::kUtf8ByteOrderMark.size());
    }
    if (MostlyUtf8(bytes) || !m1::HasByteAbove7F(bytes)) {
        return Finished(RepairedUtf8(bytes), "UTF-8");
    }
    return Finished(DecodedCp1251(bytes), "Windows-1251");
}

std::optional<std::string> DecodeBase64(std::string_view text, bool strict) {
    size_t padding = 0;
    // Two at most: a third "=" stays in body and fails in Base64Value.
    while (padding < 2 && text.size() > padding && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    if (strict && text.size() % 4 != 0) {
        return std::nullopt;
    }
    const std::string_view body = text.substr(0, text.size() - padding);
    // One character over a group of four holds six bits, too few for a byte. If padding is present
    // at all, it must fill the last group, strict or not.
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
        // Older bits run off the top of the 32 without harm, since at most the low 12 are read
        // below.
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
            // The decoded byte isn't looked at again: "%2541" gives "%41", not "A".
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
