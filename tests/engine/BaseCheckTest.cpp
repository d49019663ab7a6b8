#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/BaseCheck.h"
#include "engine/LineReader.h"
#include "engine/TextEncoding.h"
#include "engine/clsInc.h"
#include "tests/engine/EngineFixture.h"

namespace {

using m1::BaseProblemKind;

struct Expected {
    BaseProblemKind kind;
    int32_t line;
    std::string text;
};

struct CheckCase {
    const char* fixture;  // in tests/data/basecheck
    std::vector<Expected> problems;
};

class BaseCheckFixtures : public EngineTest, public ::testing::WithParamInterface<CheckCase> {};

// Each fixture gives exactly its problems, each at the line an author must look at.
TEST_P(BaseCheckFixtures, FindEveryProblemWithItsLine) {
    const CheckCase& c = GetParam();
    std::filesystem::copy_file(
        std::filesystem::path(BRIVLO_TEST_DATA_DIR) / "basecheck" / c.fixture,
        std::filesystem::path("base") / c.fixture);
    const std::vector<m1::BaseProblem> problems =
        m1::CheckTierFile(std::string("base\\") + c.fixture);
    ASSERT_EQ(problems.size(), c.problems.size());
    for (size_t i = 0; i < problems.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(problems[i].kind, c.problems[i].kind);
        EXPECT_EQ(problems[i].line, c.problems[i].line);
        EXPECT_EQ(problems[i].text, c.problems[i].text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BaseCheckFixtures,
    ::testing::Values(
        CheckCase{"good.txt", {}},
        CheckCase{"empty.txt", {{BaseProblemKind::Empty, 0, "файл пуст"}}},
        CheckCase{"count_zero.txt",
                  {{BaseProblemKind::BadCount, 1,
                    "число вопросов в первой строке должно быть от 1 до 32767, а не 0"}}},
        CheckCase{"count_words.txt",
                  {{BaseProblemKind::BadCount, 1,
                    "число вопросов в первой строке должно быть от 1 до 32767, а не 0"}}},
        CheckCase{"count_too_large.txt",
                  {{BaseProblemKind::BadCount, 1,
                    "число вопросов в первой строке должно быть от 1 до 32767, а не 40000"}}},
        CheckCase{
            "missing_numbers.txt",
            {{BaseProblemKind::MissingQuestion, 1, "нет вопроса 3 (в первой строке объявлено 6)"},
             {BaseProblemKind::MissingQuestion, 1,
              "нет вопросов 5–6 (в первой строке объявлено 6)"}}},
        CheckCase{"cut_answers.txt",
                  {{BaseProblemKind::CutBlock, 14, "вопрос 3 обрывается — нет четвёртого ответа"}}},
        CheckCase{"no_extra_line.txt",
                  {{BaseProblemKind::CutBlock, 8,
                    "вопрос 2 обрывается — нет строки после четвёртого ответа"}}},
        CheckCase{
            "only_question_line.txt",
            {{BaseProblemKind::CutBlock, 2, "вопрос 1 обрывается — нет ни одного ответа"},
             {BaseProblemKind::MissingQuestion, 1, "нет вопроса 2 (в первой строке объявлено 2)"}}},
        // Files the game plays to the end, but with a question other than the one written.
        // An answer of question shape is drawn as question 2 ("Ловушка", with the real
        // question 2 among its answers) ...
        CheckCase{"answer_taken.txt",
                  {{BaseProblemKind::AnswerTakenForQuestion, 4,
                    "второй ответ к вопросу 1 начинается с «2.» — игра примет его за вопрос 2, а "
                    "вопрос 2 из строки 8 не покажет"}}},
        // ... also inside a block whose number the game never draws ...
        CheckCase{"taken_in_repeated_block.txt",
                  {{BaseProblemKind::AnswerTakenForQuestion, 10,
                    "второй ответ к вопросу 1 начинается с «2.» — игра примет его за вопрос 2, а "
                    "вопрос 2 из строки 13 не покажет"}}},
        // ... a block short of answers takes the next question line and its first answer ...
        CheckCase{"cut_by_next_question.txt",
                  {{BaseProblemKind::AnswerTakenForQuestion, 5,
                    "третий ответ к вопросу 1 начинается с «2.» — игра примет его за вопрос 2; "
                    "если это и есть вопрос 2, то у вопроса 1 не хватает ответов"}}},
        // ... or the blank line after it, shown as a blank button ...
        CheckCase{"missing_answer.txt",
                  {{BaseProblemKind::BlankAnswer, 6,
                    "четвёртый ответ к вопросу 1 пуст — игра покажет пустую кнопку, как у "
                    "убранного ответа"}}},
        CheckCase{"marked_blank_answer.txt",
                  {{BaseProblemKind::BlankAnswer, 4,
                    "второй ответ к вопросу 1 пуст — игра покажет пустую кнопку, как у "
                    "убранного ответа"}}},
        // ... and a question text on the line after its number shifts the block by one.
        CheckCase{"text_on_next_line.txt",
                  {{BaseProblemKind::BlankQuestion, 2,
                    "у вопроса 1 нет текста после точки — игра покажет пустой вопрос"}}},
        // What the rules define stays playable: no answer marked (the first counts), two
        // marked (the last counts), a spare line with text or a question line in its place,
        // text between blocks, answers of question shape whose numbers were read already or
        // lie above the count.
        CheckCase{"playable_by_rule.txt", {}}),
    [](const auto& testInfo) {
        std::string name = testInfo.param.fixture;
        return name.substr(0, name.find('.'));
    });

using BaseCheckTest = EngineTest;

// What cannot be opened as a regular file is one problem for the whole file, and a FIFO with no
// writer is refused at once instead of blocking the game.
TEST_F(BaseCheckTest, OnlyRegularFilesAreRead) {
    std::filesystem::create_directory("base/folder.txt");
    ASSERT_EQ(::mkfifo("base/fifo.txt", 0600), 0);
    for (const char* name : {"folder.txt", "fifo.txt", "missing.txt"}) {
        SCOPED_TRACE(name);
        const auto problems = m1::CheckTierFile(std::string("base\\") + name);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].kind, BaseProblemKind::CannotOpen);
        EXPECT_EQ(problems[0].line, 0);
        EXPECT_EQ(problems[0].text, "не удаётся открыть файл вопросов");
    }
}

// A line beyond the reader's bound is reported where it stands; the lines after it are still
// read in their places, so the question that follows is found.
TEST_F(BaseCheckTest, OverlongLineIsReportedAndReadThrough) {
    const std::string huge(m1::LineReader::kMaxLineBytes * 3 + 17, 'x');
    WriteRawFile("base/long.txt", "1\r\n" + huge + "\r\n1.Q\r\n>a\r\nb\r\nc\r\nd\r\n\r\n");
    const auto problems = m1::CheckTierFile("base\\long.txt");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].kind, BaseProblemKind::LongLine);
    EXPECT_EQ(problems[0].line, 2);
    EXPECT_EQ(problems[0].text, "строка длиннее 65536 байт, её конец не будет прочитан");
}

// A byte order mark is no part of the count line, and the lines after it keep their numbers.
TEST_F(BaseCheckTest, ByteOrderMarkBeforeTheCountLine) {
    const std::string bom(m1::kUtf8ByteOrderMark);
    WriteRawFile("base/good.txt", bom + "1\r\n1.Вопрос\r\n>да\r\nнет\r\nc\r\nd\r\n\r\n");
    EXPECT_TRUE(m1::CheckTierFile("base\\good.txt").empty());
    clsInc reader;
    Script({1});
    reader.TakeQuest("base\\good.txt");
    EXPECT_EQ(reader.Question(), "Вопрос");

    WriteRawFile("base/cut.txt", bom + "2\r\n1.A\r\n>a\r\nb\r\nc\r\nd\r\n\r\n2.B\r\na\r\n");
    const auto problems = m1::CheckTierFile("base\\cut.txt");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].kind, BaseProblemKind::CutBlock);
    EXPECT_EQ(problems[0].line, 8);
    EXPECT_EQ(problems[0].text, "вопрос 2 обрывается — нет второго ответа");
}

// A file the check passes can be drawn at every number without a stop: the check and the game's
// reader agree on where each block is.
TEST_F(BaseCheckTest, CleanFileLoadsEveryQuestion) {
    std::filesystem::copy_file(std::filesystem::path(BRIVLO_TEST_DATA_DIR) / "basecheck/good.txt",
                               "base/good.txt");
    ASSERT_TRUE(m1::CheckTierFile("base\\good.txt").empty());
    clsInc reader;
    for (int32_t k = 1; k <= 3; ++k) {
        Script({1});  // the first number not drawn yet: 1, 2, 3 in turn
        reader.TakeQuest("base\\good.txt");
        EXPECT_FALSE(reader.Question().empty()) << k;
    }
}

}  // namespace
