#include "authoring/Question.h"

#include <gtest/gtest.h>

namespace {

using authoring::Question;

Question Make(std::string text, std::array<std::string, 4> answers, int32_t right) {
    Question q;
    q.text = std::move(text);
    q.answers = std::move(answers);
    q.right = right;
    return q;
}

TEST(SameQuestionTest, AnswerOrderDoesNotCountButTheRightAnswerDoes) {
    const Question base = Make("Столица?", {"Москва", "Тула", "Орёл", "Омск"}, 0);
    EXPECT_TRUE(
        authoring::SameQuestion(base, Make("Столица?", {"Омск", "Орёл", "Москва", "Тула"}, 2)));
    EXPECT_FALSE(
        authoring::SameQuestion(base, Make("Столица?", {"Москва", "Тула", "Орёл", "Омск"}, 1)));
    EXPECT_FALSE(
        authoring::SameQuestion(base, Make("Столица?", {"Москва", "Тула", "Орёл", "Томск"}, 0)));
    EXPECT_FALSE(
        authoring::SameQuestion(base, Make("Столица!", {"Москва", "Тула", "Орёл", "Омск"}, 0)));
}

TEST(SourceTextTest, TellsUtf8FromWindows1251AndDropsTheByteOrderMark) {
    EXPECT_EQ(authoring::SourceText("\xEF\xBB\xBF"
                                    "Да"),
              "Да");
    EXPECT_EQ(authoring::SourceText("\xC4\xE0"), "Да");  // Windows-1251
    EXPECT_EQ(authoring::SourceText("plain"), "plain");
}

}  // namespace
