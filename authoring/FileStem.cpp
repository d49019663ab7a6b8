#include "authoring/FileStem.h"

#include <string_view>

#include "authoring/AuthorCheck.h"

namespace authoring {
namespace {

struct LatinOf {
    std::string_view cyrillic;
    std::string_view latin;
};

constexpr LatinOf kTransliteration[] = {
    {"а", "a"},  {"б", "b"},  {"в", "v"},  {"г", "g"},  {"д", "d"},  {"е", "e"},    {"ё", "yo"},
    {"ж", "zh"}, {"з", "z"},  {"и", "i"},  {"й", "y"},  {"к", "k"},  {"л", "l"},    {"м", "m"},
    {"н", "n"},  {"о", "o"},  {"п", "p"},  {"р", "r"},  {"с", "s"},  {"т", "t"},    {"у", "u"},
    {"ф", "f"},  {"х", "kh"}, {"ц", "ts"}, {"ч", "ch"}, {"ш", "sh"}, {"щ", "shch"}, {"ъ", ""},
    {"ы", "y"},  {"ь", ""},   {"э", "e"},  {"ю", "yu"}, {"я", "ya"},
};

}  // namespace

std::string FileStem(const std::string& name) {
    const std::string lower = ComparableText(name);
    std::string stem;
    for (size_t i = 0; i < lower.size();) {
        const char c = lower[i];
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            stem += c;
            ++i;
            continue;
        }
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
            if (!stem.empty() && stem.back() != '_') {
                stem += '_';
            }
            ++i;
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
