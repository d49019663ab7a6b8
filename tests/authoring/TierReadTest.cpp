// A tier file read back as the game plays it, for export.
#include "authoring/TierRead.h"

#include <gtest/gtest.h>

namespace {

std::string Fixture(const std::string& name) {
    return std::string(BRIVLO_TEST_DATA_DIR) + "/authorcheck/" + name;
}

TEST(TierReadTest, GivesEachNumberAsTheGameDrawsIt) {
    const auto read = authoring::ReadPlayableQuestions(Fixture("trap.txt"), 2);
    ASSERT_EQ(read.questions.size(), 3u);
    EXPECT_EQ(read.questions[0].text, "Сколько будет один плюс два?");
    EXPECT_EQ(read.questions[0].tier, 2);
    EXPECT_EQ(read.questions[1].answers[read.questions[1].right], "Полдень");
    // Question 3 is the answer line that the game takes for it, with the four lines after it.
    EXPECT_EQ(read.questions[2].text, " Ответ три");
    EXPECT_EQ(read.questions[2].line, 4);
    EXPECT_EQ(read.questions[2].answers[0], "Один");
}

TEST(TierReadTest, LeavesOutWhatTheGameCannotPlayWithANote) {
    const auto cut = authoring::ReadPlayableQuestions(Fixture("cut.txt"), 1);
    ASSERT_EQ(cut.questions.size(), 1u);
    ASSERT_EQ(cut.notes.size(), 1u);
    EXPECT_EQ(cut.notes[0].line, 8);

    const auto marks = authoring::ReadPlayableQuestions(Fixture("marks.txt"), 1);
    ASSERT_EQ(marks.questions.size(), 3u);
    EXPECT_EQ(marks.questions[0].right, 0);  // none marked: the first counts
    EXPECT_EQ(marks.questions[1].right, 2);  // two marked: the last counts
    EXPECT_EQ(marks.questions[1].answers[0], "Один");

    EXPECT_FALSE(authoring::ReadPlayableQuestions(Fixture("missing.txt"), 1).notes.empty());
}

}  // namespace
