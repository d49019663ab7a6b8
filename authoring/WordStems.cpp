/*
 * Cuts UTF-8 text into words and reduces the Russian ones to a crude stem, so that forms of one
 * word can be compared. SplitWords decodes code points, gathers runs of letters and digits, lowers
 * them with ё folded into е, and passes the lowered word to RussianStem and to the FunctionWords
 * set; both expect that lowering. RussianStem works on UTF-32 so that one letter is one element
 * and lengths count letters, with Decode and Encode going between the two forms.
 */
#include "authoring/WordStems.h"

#include <algorithm>
#include <array>
#include <set>

#include "authoring/TextDecoding.h"

namespace authoring {
namespace {

constexpr char32_t kCapitalA = U'\u0410';
constexpr char32_t kCapitalYa = U'\u042F';
constexpr char32_t kSmallA = U'\u0430';
constexpr char32_t kSmallYa = U'\u044F';
// Ё and ё lie outside the А–Я and а–я ranges of Unicode and need tests of their own.
constexpr char32_t kCapitalYo = U'\u0401';
constexpr char32_t kSmallYo = U'\u0451';
constexpr char32_t kSmallYe = U'\u0435';

bool IsRussianSmall(char32_t c) {
    return c >= kSmallA && c <= kSmallYa;
}

bool IsCapital(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= kCapitalA && c <= kCapitalYa) || c == kCapitalYo;
}

bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

bool IsWordCharacter(char32_t c) {
    return IsDigit(c) || IsCapital(c) || (c >= 'a' && c <= 'z') || IsRussianSmall(c) ||
           c == kSmallYo;
}

char32_t Lower(char32_t c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A' + 'a';
    }
    if (c >= kCapitalA && c <= kCapitalYa) {
        // Both alphabets run in the same order 0x20 apart: Ж, U+0416, becomes ж, U+0436.
        return c + (kSmallA - kCapitalA);
    }
    if (c == kCapitalYo || c == kSmallYo) {
        return kSmallYe;
    }
    return c;
}

// One code point from the UTF-8 text at pos, which moves past it; a byte that does not start a
// well-formed sequence gives U+FFFD and moves by one.
char32_t NextCodePoint(std::string_view text, size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    size_t length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        // The lead byte keeps its payload bits and the loop below adds six from each following
        // byte: D0 96 gives 0x10, then 0x10 << 6 | 0x16 = 0x416.
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else {
        ++pos;
        return U'\uFFFD';
    }
    if (pos + length > text.size()) {
        ++pos;
        return U'\uFFFD';
    }
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            // Moves by one byte, not by the whole length, so that the character which broke the
            // sequence is still read.
            ++pos;
            return U'\uFFFD';
        }
        c = (c << 6) | (next & 0x3F);
    }
    pos += length;
    return c;
}

std::u32string Decode(std::string_view text) {
    std::u32string out;
    for (size_t pos = 0; pos < text.size();) {
        out += NextCodePoint(text, pos);
    }
    return out;
}

std::string Encode(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text) {
        AppendUtf8(out, c);
    }
    return out;
}

// The endings a Russian noun, adjective or short participle takes; the longest that fits goes.
constexpr std::array<std::u32string_view, 55> kEndings = {
    U"иями", U"ями", U"ами", U"ого", U"его", U"ому", U"ему", U"ыми", U"ими", U"ией", U"ием",
    U"иям",  U"иях", U"ях",  U"ах",  U"ам",  U"ям",  U"ов",  U"ев",  U"ей",  U"ая",  U"яя",
    U"ое",   U"ее",  U"ые",  U"ие",  U"ый",  U"ий",  U"ой",  U"ую",  U"юю",  U"ом",  U"ем",
    U"ых",   U"их",  U"ым",  U"им",  U"ою",  U"ею",  U"ию",  U"ия",  U"ии",  U"ью",  U"ья",
    U"ье",   U"а",   U"я",   U"о",   U"е",   U"ы",   U"и",   U"у",   U"ю",   U"ь",   U"й"};
// In letters: an ending goes only if at least this many stay. "домом" loses "ом", "дом" keeps it.
constexpr size_t kShortestStem = 3;

// Tries the whole table, so its order doesn't matter. When the longest matching ending would leave
// too little, a shorter one is taken: "много" can't lose "ого" (5 < 3 + 3) but loses "о" and gives
// "мног".
void StripLongestEnding(std::u32string& word) {
    std::u32string_view best;
    for (const std::u32string_view ending : kEndings) {
        if (ending.size() > best.size() && word.size() >= ending.size() + kShortestStem &&
            std::u32string_view(word).ends_with(ending)) {
            best = ending;
        }
    }
    word.resize(word.size() - best.size());
}

// Words that say nothing about what a question asks: prepositions, conjunctions, pronouns, the
// question words and the verbs of naming every quiz uses. Lower case, ё as е.
const std::set<std::string_view>& FunctionWords() {
    static const std::set<std::string_view> words = {
        "в",          "во",         "на",       "с",          "со",       "к",          "ко",
        "по",         "о",          "об",       "от",         "до",       "из",         "за",
        "у",          "и",          "а",        "но",         "или",      "не",         "ни",
        "же",         "ли",         "бы",       "что",        "кто",      "как",        "какой",
        "какая",      "какое",      "какие",    "каком",      "какого",   "какую",      "каких",
        "какому",     "каким",      "какими",   "чем",        "где",      "куда",       "откуда",
        "когда",      "сколько",    "чей",      "чья",        "чье",      "чьи",        "чьей",
        "чьего",      "чьему",      "чьим",     "чью",        "который",  "которая",    "которое",
        "которые",    "которого",   "которой",  "которую",    "котором",  "которым",    "которых",
        "этот",       "эта",        "это",      "эти",        "этого",    "этой",       "этих",
        "этом",       "тот",        "та",       "те",         "того",     "той",        "тех",
        "его",        "ее",         "их",       "он",         "она",      "оно",        "они",
        "ему",        "ей",         "им",       "ими",        "был",      "была",       "было",
        "были",       "быть",       "есть",     "самый",      "самая",    "самое",      "самые",
        "самого",     "самой",      "самом",    "самым",      "самую",    "самых",      "при",
        "для",        "через",      "под",      "над",        "между",    "всех",       "все",
        "весь",       "вся",        "всего",    "всей",       "также",    "еще",        "уже",
        "только",     "лишь",       "так",      "там",        "тут",      "год",        "году",
        "года",       "лет",        "называют", "называется", "называли", "называлась", "назывался",
        "называлось", "называются", "зовут",    "звали"};
    return words;
}

}  // namespace

std::string RussianStem(std::string_view lowerWord) {
    std::u32string word = Decode(lowerWord);
    // Latin words, numbers and mixed ones come back unchanged, and so would a word with a capital
    // or ё.
    if (word.empty() || !std::all_of(word.begin(), word.end(), IsRussianSmall)) {
        return std::string(lowerWord);
    }
    constexpr std::u32string_view kReflexive[] = {U"ся", U"сь"};
    for (const std::u32string_view ending : kReflexive) {
        // The + 1 leaves room for an ending in front of the reflexive part, which comes off first:
        // "мылась" becomes "мыла", then "мыл". "гусь" is too short for this and loses just its "ь"
        // below.
        if (word.size() >= ending.size() + kShortestStem + 1 &&
            std::u32string_view(word).ends_with(ending)) {
            word.resize(word.size() - ending.size());
            break;
        }
    }
    StripLongestEnding(word);
    return Encode(word);
}

std::vector<TextWord> SplitWords(std::string_view utf8) {
    std::vector<TextWord> words;
    size_t pos = 0;
    while (pos < utf8.size()) {
        const size_t start = pos;
        char32_t c = NextCodePoint(utf8, pos);
        if (!IsWordCharacter(c)) {
            continue;
        }
        TextWord word;
        // A capital on the first word isn't counted, as the start of a text explains it.
        word.capital = IsCapital(c) && !words.empty();
        std::u32string lower;
        bool digitsOnly = true;
        // Byte offset just after the last character of the word; pos may already be past the
        // separator.
        size_t end = pos;
        while (true) {
            lower += Lower(c);
            digitsOnly = digitsOnly && IsDigit(c);
            end = pos;
            if (pos >= utf8.size()) {
                break;
            }
            size_t next = pos;
            c = NextCodePoint(utf8, next);
            if (!IsWordCharacter(c)) {
                // The separator is consumed here: it was read already and can't start a word. A
                // hyphen separates too, so "Санкт-Петербург" gives two words.
                pos = next;
                break;
            }
            pos = next;
        }
        // Cut from the input, so text keeps its case and ё. For "Ёлка 2" the words are "Ёлка" at
        // byte 0, with lower "елка" and stem "елк", and "2" at byte 9, a number.
        word.text = std::string(utf8.substr(start, end - start));
        word.offset = start;
        word.lower = Encode(lower);
        word.stem = RussianStem(word.lower);
        word.number = digitsOnly;
        word.function = FunctionWords().contains(word.lower);
        words.push_back(std::move(word));
    }
    return words;
}

}  // namespace authoring
