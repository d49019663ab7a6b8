/*
 * Checks three helpers of the question model: SameQuestion, which compares two questions;
 * IdenticalAnswers with the message built from its result; and SourceText, which brings file
 * contents to UTF-8. Each test calls them directly on literals.
 */
#include "authoring/Question.h"

#include <gtest/gtest.h>

namespace {

using authoring::Question;

// Sets only what the comparison tests vary; the other fields keep their defaults.
Question Make(std::string text, std::array<std::string, 4> answers, int32_t right) {
    Question q;
    q.text = std::move(text);
    q.answers = std::move(answers);
    q.right = right;
    return q;
}

TEST(SameQuestionTest, AnswerOrderDoesNotCountButTheRightAnswerDoes) {
    const Question base = Make("Столица?", {"Москва", "Тула", "Орёл", "Омск"}, 0);
    // The right answer is compared by its text: index 2 here and index 0 in base both point to the
    // same city.
    EXPECT_TRUE(
        authoring::SameQuestion(base, Make("Столица?", {"Омск", "Орёл", "Москва", "Тула"}, 2)));
    EXPECT_FALSE(
        authoring::SameQuestion(base, Make("Столица?", {"Москва", "Тула", "Орёл", "Омск"}, 1)));
    EXPECT_FALSE(
        authoring::SameQuestion(base, Make("Столица?", {"Москва", "Тула", "Орёл", "Томск"}, 0)));
    EXPECT_FALSE(
        authoring::SameQuestion(base, Make("Столица!", {"Москва", "Тула", "Орёл", "Омск"}, 0)));
}

TEST(IdenticalAnswersTest, FindsTheFirstPairEqualOnceTrimmedAndInOneCase) {
    // Indexes are from 0, the smaller first. Case and outer blanks are ignored, the no-break space
    // included, but blanks inside an answer count.
    const std::pair<std::vector<std::string_view>, std::optional<std::pair<size_t, size_t>>>
        cases[] = {
            {{"Москва", "Тула", "Орёл", "Омск"}, std::nullopt},
            {{"Байкал", "Ладога", " БАЙКАЛ\u00A0", "Онега"}, std::pair<size_t, size_t>{0, 2}},
            {{".", ".", ".", "."}, std::pair<size_t, size_t>{0, 1}},
            {{"a", "Paris", "b", "pARIS"}, std::pair<size_t, size_t>{1, 3}},
            {{"Ёж", "ёж", "x", "y"}, std::pair<size_t, size_t>{0, 1}},
            {{"ёж", "еж", "Ёлка", "елка"}, std::nullopt},  // ё and е are different letters here
            {{"Бай кал", "Байкал", "Бай  кал", "x"}, std::nullopt},
        };
    for (const auto& [answers, pair] : cases) {
        EXPECT_EQ(authoring::IdenticalAnswers(answers), pair) << answers[0] << " " << answers[1];
    }
    const std::vector<std::string_view> dots = {"x", " . ", ".", "y"};
    // The message counts answers from 1, so indexes 1 and 2 read as 2 and 3, and it quotes the
    // answer trimmed.
    EXPECT_EQ(authoring::IdenticalAnswersText(dots, {1, 2}), "ответы 2 и 3 одинаковы («.»)");
}

TEST(SourceTextTest, TellsUtf8FromWindows1251AndDropsTheByteOrderMark) {
    EXPECT_EQ(authoring::SourceText("\xEF\xBB\xBF"
                                    "Да"),
              "Да");
    // C4 opens a two-byte UTF-8 sequence, but E0 cannot continue one, so the bytes are read as
    // Windows-1251.
    EXPECT_EQ(authoring::SourceText("\xC4\xE0"), "Да");  // Windows-1251
    EXPECT_EQ(authoring::SourceText("plain"), "plain");
}

}  // namespace
