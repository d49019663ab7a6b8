#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>

#include "engine/TextEncoding.h"
#include "engine/clsInc.h"
#include "tests/engine/EngineFixture.h"

namespace {

using clsIncTest = EngineTest;

std::array<std::string, 4> AnswersOf(const clsInc& q) {
    return {q.Answer1(), q.Answer2(), q.Answer3(), q.Answer4()};
}

// A real Windows-1251 CR LF file: the drawn question is found, decoded, and its marker dropped.
TEST_F(clsIncTest, ReadsTheDrawnQuestionFromAWindows1251File) {
    std::filesystem::copy_file(BRIVLO_TEST_DATA_DIR "/golden_base.txt", "base/golden.txt");
    clsInc q;
    Script({2});
    q.TakeQuest("base\\golden.txt");
    EXPECT_EQ(q.Question(), "Сколько ног у паука?");
    EXPECT_EQ(AnswersOf(q), (std::array<std::string, 4>{"6", "4", "10", "8"}));
    EXPECT_EQ(q.WellAnswer(), 4);

    // Blanks around the number are allowed and the blank after the full stop is kept. Question 2
    // is out of this reader's draw now, so the second free number is 3.
    Script({2});
    q.TakeQuest("base\\golden.txt");
    EXPECT_EQ(q.Question(), " Какой буквы нет в слове «ёжик»?");
    EXPECT_EQ(AnswersOf(q), (std::array<std::string, 4>{"а", "ё", "ж", "к"}));
    EXPECT_EQ(q.WellAnswer(), 1);
}

// A UTF-8 base reads as written, letters outside Windows-1251 too, with its marker found; a
// byte order mark before the count line changes nothing; a Windows-1251 base with lines added
// in UTF-8 has each line decoded by its own encoding.
TEST_F(clsIncTest, ReadsUtf8AndMixedBases) {
    const std::string bom(m1::kUtf8ByteOrderMark);
    const struct {
        const char* name;
        std::string bytes;
        int32_t draw;
        std::string question;
        std::array<std::string, 4> answers;
        int16_t well;
    } cases[] = {
        {"utf-8",
         "2\r\n" + Block(1, "Первый", {"a", "b", "c", "d"}, 1) +
             Block(2, " Кто написал «Łódź»? — ответ", {"Zoë", "Ōta", "Łukasz", "Ёжик 😀"}, 3),
         2,
         " Кто написал «Łódź»? — ответ",
         {"Zoë", "Ōta", "Łukasz", "Ёжик 😀"},
         3},
        {"byte order mark",
         bom + "1\r\n" + Block(1, "Столица?", {"Рим", "Москва", "", "Осло"}, 2),
         1,
         "Столица?",
         {"Рим", "Москва", "", "Осло"},
         2},
        {"byte order mark before a windows-1251 base",
         bom + "1\n1.\xD1\xF2\xEE\xEB\xE8\xF6\xE0?\n\xD0\xE8\xEC\n>"
               "\xCC\xEE\xF1\xEA\xE2\xE0\nx\ny\n\n",
         1,
         "Столица?",
         {"Рим", "Москва", "x", "y"},
         2},
        // Question in UTF-8; answers 1 and 3 in Windows-1251, 2 and 4 in UTF-8.
        {"mixed lines",
         "1\r\n1.Сколько ног у паука?\r\n\xD8\xE5\xF1\xF2\xFC\r\nЧетыре\r\n"
         ">\xC2\xEE\xF1\xE5\xEC\xFC\r\nДесять ë\r\n\r\n",
         1,
         "Сколько ног у паука?",
         {"Шесть", "Четыре", "Восемь", "Десять ë"},
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRawFile("base/t.txt", c.bytes);
        clsInc q;
        Script({c.draw});
        q.TakeQuest("base\\t.txt");
        EXPECT_EQ(q.Question(), c.question);
        EXPECT_EQ(AnswersOf(q), c.answers);
        EXPECT_EQ(q.WellAnswer(), c.well);
    }
}

// Blocks may stand in any order with other lines between them; LF-only files read the same.
TEST_F(clsIncTest, SearchesFromTheTopPastLinesOfOtherShape) {
    WriteBaseFile("t.txt", "2\n\nsome note\n.5. not a question\n" +
                               Block(2, " Второй", {"a", "b", ">c", "d"}, 0, "\n") + "\n" +
                               Block(1, "Первый", {"e", "f", "g", "h"}, 2, "\n"));
    clsInc q;
    Script({1});
    q.TakeQuest("base\\t.txt");
    EXPECT_EQ(q.Question(), "Первый");
    EXPECT_EQ(q.WellAnswer(), 2);
    EXPECT_EQ(q.Answer2(), "f");
}

// No marked answer leaves answer 1 correct; with two marked the later wins and both lose ">".
TEST_F(clsIncTest, MarkedAnswerRules) {
    WriteBaseFile("t.txt", "2\r\n" + Block(1, "Q1", {"a", "b", "c", "d"}, 0) +
                               "2.Q2\r\n>a\r\nb\r\n>c\r\nd\r\n\r\n");
    clsInc q;
    Script({1});
    q.TakeQuest("base\\t.txt");
    EXPECT_EQ(q.WellAnswer(), 1);
    Script({1});  // the only number left is 2
    q.TakeQuest("base\\t.txt");
    EXPECT_EQ(q.WellAnswer(), 3);
    EXPECT_EQ(AnswersOf(q), (std::array<std::string, 4>{"a", "b", "c", "d"}));
}

// The shuffle puts answers in file order into drawn free slots, redrawing taken ones, and
// WellAnswer follows the marked answer; empty answers keep their own slots.
TEST_F(clsIncTest, ShuffleMovesTheCorrectAnswerWithItsText) {
    WriteBaseFile("t.txt", "1\r\n1.Q\r\n\r\n>right\r\n\r\nlast\r\n\r\n");
    clsInc q;
    q.setRandomAnswers(-1);
    // answer 1 ("") -> slot 3, answer 2 ("right") -> slot 3 taken, slot 1; 3 ("") -> 4; 4 -> 2
    Script({1, 3, 3, 1, 4, 3, 2});
    q.TakeQuest("base\\t.txt");
    EXPECT_EQ(AnswersOf(q), (std::array<std::string, 4>{"right", "last", "", ""}));
    EXPECT_EQ(q.WellAnswer(), 1);
}

// RandomAnswers other than exactly -1 keeps the file's order and draws only the question.
TEST_F(clsIncTest, NoShuffleUnlessRandomAnswersIsTrue) {
    WriteBaseFile("t.txt", "1\r\n" + Block(1, "Q", {"a", "b", "c", "d"}, 3));
    clsInc q;
    q.setRandomAnswers(1);
    Script({1});
    q.TakeQuest("base\\t.txt");
    EXPECT_EQ(AnswersOf(q), (std::array<std::string, 4>{"a", "b", "c", "d"}));
    EXPECT_EQ(q.WellAnswer(), 3);
}

// With a real generator every order of the four answers comes up about equally often and the
// marked text always sits where WellAnswer points.
TEST_F(clsIncTest, ShuffleIsUniformAndAlwaysTracksTheMarkedAnswer) {
    class Seeded final : public m1::RandomSource {
      public:
        int32_t DrawFromOneTo(int32_t n) override {
            return std::uniform_int_distribution<int32_t>(1, n)(generator_);
        }
        std::mt19937 generator_{20261219};
    };
    m1::SetRandomSource(std::make_unique<Seeded>());
    WriteBaseFile("t.txt", "1\r\n" + Block(1, "Q", {"A", "B", "C", "D"}, 2));
    clsInc q;
    q.setRandomAnswers(-1);
    std::map<std::string, int> orders;
    constexpr int kRuns = 24000;
    for (int i = 0; i < kRuns; ++i) {
        q.TakeQuest("base\\t.txt");
        const auto answers = AnswersOf(q);
        ASSERT_GE(q.WellAnswer(), 1);
        ASSERT_LE(q.WellAnswer(), 4);
        ASSERT_EQ(answers[q.WellAnswer() - 1], "B");
        ++orders[answers[0] + answers[1] + answers[2] + answers[3]];
    }
    EXPECT_EQ(orders.size(), 24u);
    for (const auto& [order, count] : orders) {
        EXPECT_NEAR(count, kRuns / 24, 200) << order;
    }
}

// Within one reader no question of a file comes back until all have been drawn: ten draws from
// a ten-question file give ten different questions, the eleventh starts afresh, each file keeps
// its own count, and a new reader (a new game) starts afresh too.
TEST_F(clsIncTest, NoQuestionTwiceUntilAllHaveBeenDrawn) {
    std::string ten = "10\r\n";
    std::string two = "2\r\n";
    for (int k = 1; k <= 10; ++k) {
        const std::string number = std::to_string(k);
        ten += Block(k, std::string("Q").append(number), {"a", "b", "c", "d"}, 1);
        if (k <= 2) {
            two += Block(k, std::string("T").append(number), {"a", "b", "c", "d"}, 1);
        }
    }
    WriteBaseFile("ten.txt", ten);
    WriteBaseFile("two.txt", two);
    clsInc q;
    // The draw picks the n-th number still free: 10 of 1..10, then 1 of 1..9, ...; the 2 in the
    // middle is the draw from the other file.
    Script({10, 1, 8, 1, 1, 2, 5, 1, 1, 2, 1});
    std::vector<std::string> asked;
    for (int i = 0; i < 10; ++i) {
        q.TakeQuest("base\\ten.txt");
        asked.push_back(q.Question());
        if (i == 4) {
            q.TakeQuest("base\\two.txt");  // another file does not disturb this one
            EXPECT_EQ(q.Question(), "T2");
        }
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"Q10", "Q1", "Q9", "Q2", "Q3", "Q8", "Q4", "Q5",
                                               "Q7", "Q6"}));
    Script({7});
    q.TakeQuest("base\\ten.txt");
    EXPECT_EQ(q.Question(), "Q7");

    clsInc fresh;
    Script({10});
    fresh.TakeQuest("base\\ten.txt");
    EXPECT_EQ(fresh.Question(), "Q10");
}

// ResetInfo clears every property.
TEST_F(clsIncTest, ResetInfoClearsEverything) {
    clsInc q;
    q.setQuestion("q");
    q.setAnswer3("c");
    q.setWellAnswer(3);
    q.setRandomAnswers(-1);
    q.ResetInfo();
    EXPECT_EQ(q.Question(), "");
    EXPECT_EQ(q.Answer3(), "");
    EXPECT_EQ(q.WellAnswer(), 0);
    EXPECT_EQ(q.RandomAnswers(), 0);
}

struct BadFile {
    const char* name;
    const char* bytes;  // nullptr: the file does not exist
    std::vector<int32_t> draws;
    const char* text;
    int style;
    const char* title;
};

class BadFiles : public EngineTest, public ::testing::WithParamInterface<BadFile> {};

// Every malformed base file ends the game with a message naming what is wrong, never a crash.
TEST_P(BadFiles, StopWithAClearMessage) {
    const BadFile& c = GetParam();
    if (c.bytes) {
        WriteRawFile("base/bad.txt", c.bytes);
    }
    Script(c.draws);
    clsInc q;
    try {
        q.TakeQuest("base\\bad.txt");
        FAIL() << "the reader went on";
    } catch (const FatalStopped& stop) {
        EXPECT_EQ(stop.text, c.text);
        EXPECT_EQ(stop.style, c.style);
        EXPECT_EQ(stop.title, c.title);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadFiles,
    ::testing::Values(
        BadFile{"zero_count",
                "0\r\n1.Q\r\na\r\nb\r\nc\r\nd\r\n\r\n",
                {},
                "Нет зарегистрированных вопросов\r\nbase\\bad.txt, 0",
                16,
                "ERROR!"},
        BadFile{"no_number_on_line_1",
                "questions\r\n",
                {},
                "Нет зарегистрированных вопросов\r\nbase\\bad.txt, 0",
                16,
                "ERROR!"},
        BadFile{"count_rounds_to_zero",
                "0.5\r\n",
                {},
                "Нет зарегистрированных вопросов\r\nbase\\bad.txt, 0",
                16,
                "ERROR!"},
        BadFile{"drawn_number_missing",
                "3\r\n1.Q\r\na\r\nb\r\nc\r\nd\r\n\r\n",
                {3},
                "Error!",
                0,
                "Brivlo"},
        BadFile{"only_count_line", "1\r\n", {1}, "Error!", 0, "Brivlo"},
        BadFile{"missing_file",
                nullptr,
                {},
                "Не удаётся открыть файл вопросов\r\n«base\\bad.txt»",
                16,
                "ERROR!"},
        BadFile{"empty_file", "", {}, "Файл вопросов пуст\r\n«base\\bad.txt»", 16, "ERROR!"},
        BadFile{
            "negative_count",
            "-3\r\n",
            {},
            "Число вопросов в первой строке должно быть от 1 до 32767, а не -3\r\n«base\\bad.txt»",
            16,
            "ERROR!"},
        BadFile{"count_too_large",
                "32768\r\n",
                {},
                "Число вопросов в первой строке должно быть от 1 до 32767, а не 32768\r\n"
                "«base\\bad.txt»",
                16,
                "ERROR!"},
        BadFile{"ends_after_two_answers",
                "1\r\n1.Q\r\na\r\n>b\r\n",
                {1},
                "Файл обрывается внутри вопроса 1: после вопроса нужны четыре ответа и ещё одна "
                "строка\r\n«base\\bad.txt»",
                16,
                "ERROR!"},
        BadFile{"no_line_after_last_answer",
                "1\r\n1.Q\r\na\r\n>b\r\nc\r\nd\r\n",
                {1},
                "Файл обрывается внутри вопроса 1: после вопроса нужны четыре ответа и ещё одна "
                "строка\r\n«base\\bad.txt»",
                16,
                "ERROR!"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The largest count that fits is accepted and its last question is found.
TEST_F(clsIncTest, AcceptsTheLargestCount) {
    std::string file = "32767\r\n";
    file += Block(32767, "Last", {"a", ">b", "c", "d"}, 0);
    WriteBaseFile("t.txt", file);
    clsInc q;
    Script({32767});
    q.TakeQuest("base\\t.txt");
    EXPECT_EQ(q.Question(), "Last");
    EXPECT_EQ(q.WellAnswer(), 2);
}

}  // namespace
