/*
 * Turns a name into a file name stem of a to z, 0 to 9 and underscores. FileStem lowers the name,
 * then walks its UTF-8 bytes: ASCII letters and digits are copied, Cyrillic goes through a table,
 * accented Latin through PlainLatinAt, and what is left becomes an underscore. "История 2" gives
 * "istoriya_2".
 */
#include "authoring/FileStem.h"

#include <string_view>

#include "authoring/SourceLines.h"

namespace authoring {
namespace {

struct LatinOf {
    std::string_view cyrillic;
    std::string_view latin;
};

// Lower case only, so the name has to be lowered before the lookup. The hard and soft signs map to
// nothing.
constexpr LatinOf kTransliteration[] = {
    {"а", "a"},  {"б", "b"},  {"в", "v"},  {"г", "g"},  {"д", "d"},  {"е", "e"},    {"ё", "yo"},
    {"ж", "zh"}, {"з", "z"},  {"и", "i"},  {"й", "y"},  {"к", "k"},  {"л", "l"},    {"м", "m"},
    {"н", "n"},  {"о", "o"},  {"п", "p"},  {"р", "r"},  {"с", "s"},  {"т", "t"},    {"у", "u"},
    {"ф", "f"},  {"х", "kh"}, {"ц", "ts"}, {"ч", "ch"}, {"ш", "sh"}, {"щ", "shch"}, {"ъ", ""},
    {"ы", "y"},  {"ь", ""},   {"э", "e"},  {"ю", "yu"}, {"я", "ya"},
};

// The plain letters of the accented Latin ones, U+00C0 to U+017F, "." for a sign that is no
// letter; the ligatures and thorn are written out in LigatureOf.
constexpr std::string_view kPlainLatin =
    "aaaaaa.ceeeeiiiidnooooo.ouuuuy.."   // U+00C0..U+00DF
    "aaaaaa.ceeeeiiiidnooooo.ouuuuy.y"   // U+00E0..U+00FF
    "aaaaaaccccccccddddeeeeeeeeeegggg"   // U+0100..U+011F
    "gggghhhhiiiiiiiiii..jjkkklllllll"   // U+0120..U+013F
    "lllnnnnnnnnnoooooo..rrrrrrssssss"   // U+0140..U+015F
    "ssttttttuuuuuuuuuuuuwwyyyzzzzzzs";  // U+0160..U+017F

// Empty for a character outside this list, which sends PlainLatinAt on to the one-letter table.
std::string_view LigatureOf(char32_t ch) {
    switch (ch) {
        case 0xC6:
        case 0xE6:
            return "ae";
        case 0xDE:
        case 0xFE:
            return "th";
        case 0xDF:
            return "ss";
        case 0x132:
        case 0x133:
            return "ij";
        case 0x152:
        case 0x153:
            return "oe";
        default:
            return "";
    }
}

// The Latin letters of an accented letter at text[i] (two bytes of UTF-8), or nothing.
std::string_view PlainLatinAt(std::string_view text, size_t i) {
    if (i + 1 >= text.size()) {
        return {};
    }
    const auto lead = static_cast<unsigned char>(text[i]);
    const auto next = static_cast<unsigned char>(text[i + 1]);
    // Lead bytes C3 to C5 cover exactly U+00C0 to U+017F, the range of kPlainLatin.
    if (lead < 0xC3 || lead > 0xC5 || (next & 0xC0) != 0x80) {
        return {};
    }
    const char32_t ch = (char32_t{lead} & 0x1F) << 6 | (next & 0x3F);
    if (ch < 0xC0 || ch > 0x17F) {
        return {};
    }
    if (const std::string_view ligature = LigatureOf(ch); !ligature.empty()) {
        return ligature;
    }
    // The table has one character per code point, so the offset is the index: é is C3 A9, U+00E9,
    // place 41, which holds "e".
    const std::string_view letter = kPlainLatin.substr(ch - 0xC0, 1);
    return letter == "." ? std::string_view() : letter;
}

}  // namespace

std::string FileStem(const std::string& name) {
    const std::string lower = LowerCase(name);
    std::string stem;
    for (size_t i = 0; i < lower.size();) {
        const char c = lower[i];
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            stem += c;
            ++i;
            continue;
        }
        // Needed because a matched letter may add nothing: ъ leaves the stem as it was, yet must
        // not become an underscore.
        bool known = false;
        for (const LatinOf& letter : kTransliteration) {
            if (std::string_view(lower).substr(i).starts_with(letter.cyrillic)) {
                stem += letter.latin;
                i += letter.cyrillic.size();
                known = true;
                break;
            }
        }
        if (!known) {
            if (const std::string_view plain = PlainLatinAt(lower, i); !plain.empty()) {
                stem += plain;
                i += 2;
                continue;
            }
            // A run of other characters gives one underscore, and none at the start.
            if (!stem.empty() && stem.back() != '_') {
                stem += '_';
            }
            ++i;
            // Skips the continuation bytes, so a character of several bytes is passed as a whole.
            while (i < lower.size() && (static_cast<unsigned char>(lower[i]) & 0xC0) == 0x80) {
                ++i;
            }
        }
        if (stem.size() >= 24) {
            break;
        }
    }
    while (!stem.empty() && stem.back() == '_') {
        stem.pop_back();
    }
    return stem.empty() ? std::string("base") : stem;
}

}  // namespace authoring
