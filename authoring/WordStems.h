// A text cut into words for comparing questions by what they say rather than how: each word in
// lower case with ё as е, and its stem, the word without the common Russian endings of case,
// number, gender and the reflexive -ся, so that «Париж», «Париже» and «Парижа» meet.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace authoring {

struct TextWord {
    std::string text;   // as written, UTF-8
    size_t offset = 0;  // where it starts in the text, in bytes
    std::string lower;  // lower case, ё as е
    std::string stem;
    bool capital = false;   // starts with a capital letter and is not the first word of the text
    bool function = false;  // a preposition, conjunction, pronoun or question word
    bool number = false;    // digits only
};

// The words of a UTF-8 text: runs of Latin or Russian letters and digits; hyphens, apostrophes,
// blanks and every other character separate them (so «Тадж-Махал» is two words).
std::vector<TextWord> SplitWords(std::string_view utf8);

// The stem of one word in lower case with ё as е. Only words of Russian letters lose endings, and
// at least three letters stay; other words come back as they are.
std::string RussianStem(std::string_view lowerWord);

}  // namespace authoring
