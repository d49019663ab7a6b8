// The words questions are compared by: the forms of one word meet in one stem, different words
// stay apart, and what is not a Russian word is left alone.
#include "authoring/WordStems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using authoring::RussianStem;
using authoring::SplitWords;

struct StemCase {
    std::vector<std::string> forms;  // lower case, each with the stem below
    std::string stem;
};

class RussianStemTest : public testing::TestWithParam<StemCase> {};

TEST_P(RussianStemTest, EveryFormGivesTheStem) {
    for (const std::string& form : GetParam().forms) {
        EXPECT_EQ(RussianStem(form), GetParam().stem) << form;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, RussianStemTest,
    testing::Values(StemCase{{"париж", "париже", "парижа", "парижу", "парижем"}, "париж"},
                    StemCase{{"барселона", "барселоне", "барселону", "барселоной"}, "барселон"},
                    StemCase{{"эйфелева", "эйфелеву", "эйфелевой"}, "эйфелев"},
                    StemCase{{"башня", "башню", "башни", "башней"}, "башн"},
                    StemCase{{"ленский", "ленского", "ленскому", "ленским"}, "ленск"},
                    StemCase{{"стульев", "стульях", "стульями"}, "стуль"},
                    StemCase{{"одновременной", "одновременный", "одновременных"}, "одновременн"},
                    StemCase{{"находится", "находит"}, "находит"},
                    // at least three letters stay, so short words keep their endings
                    StemCase{{"ока"}, "ока"}, StemCase{{"рим", "рима", "риме"}, "рим"},
                    // other scripts and numbers come back as they are
                    StemCase{{"fe"}, "fe"}, StemCase{{"1492"}, "1492"}, StemCase{{"x5а"}, "x5а"}));

TEST(RussianStemTest, DifferentWordsStayApart) {
    EXPECT_NE(RussianStem("волга"), RussianStem("волгоград"));
    EXPECT_NE(RussianStem("пикчу"), RussianStem("пикник"));
    EXPECT_NE(RussianStem("кама"), RussianStem("камень"));
}

TEST(SplitWordsTest, CutsAtEveryOtherCharacterAndMarksTheWords) {
    const std::string text = "В 1492 году Колумб, а не д’Артаньян, видел Тадж-Махал? Ёлка!";
    const std::vector<authoring::TextWord> words = SplitWords(text);
    std::vector<std::string> texts;
    std::vector<std::string> capitals;
    std::vector<std::string> functions;
    for (const authoring::TextWord& word : words) {
        texts.push_back(word.text);
        EXPECT_EQ(text.substr(word.offset, word.text.size()), word.text);
        if (word.capital) {
            capitals.push_back(word.text);
        }
        if (word.function) {
            functions.push_back(word.text);
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"В", "1492", "году", "Колумб", "а", "не", "д",
                                               "Артаньян", "видел", "Тадж", "Махал", "Ёлка"}));
    // the first word is a capital only because it starts the text
    EXPECT_EQ(capitals, (std::vector<std::string>{"Колумб", "Артаньян", "Тадж", "Махал", "Ёлка"}));
    EXPECT_EQ(functions, (std::vector<std::string>{"В", "году", "а", "не"}));
    EXPECT_TRUE(words[1].number);
    EXPECT_FALSE(words[3].number);
    EXPECT_EQ(words[3].lower, "колумб");
    EXPECT_EQ(words.back().lower, "елка");
    EXPECT_EQ(words.back().stem, "елк");
}

TEST(SplitWordsTest, BrokenBytesSeparateWords) {
    const std::vector<authoring::TextWord> words = SplitWords("Нил\xFF\xC3Нева");
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].text, "Нил");
    EXPECT_EQ(words[1].text, "Нева");
    EXPECT_TRUE(SplitWords("").empty());
    EXPECT_TRUE(SplitWords("— «» …").empty());
}

}  // namespace
