// The author's check against small fixture files, each with the problems it must report: the
// line, whether it stops the game (error) or not (warning), and what the message says.
#include "authoring/AuthorCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/BaseCheck.h"
#include "tests/common/TempFolder.h"

namespace {

using authoring::CheckReport;
using authoring::Severity;

struct Expected {
    int32_t line;
    Severity severity;
    std::string fragment;  // a part of the message that names the fault
};

struct FixtureCase {
    std::string file;
    std::vector<Expected> problems;
};

std::string Fixture(const std::string& name) {
    return std::string(BRIVLO_TEST_DATA_DIR) + "/authorcheck/" + name;
}

void ExpectProblems(const CheckReport& report, const std::vector<Expected>& expected) {
    ASSERT_EQ(report.problems.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& got = report.problems[i];
        EXPECT_EQ(got.line, expected[i].line) << got.text;
        EXPECT_EQ(got.severity, expected[i].severity) << got.text;
        EXPECT_NE(got.text.find(expected[i].fragment), std::string::npos)
            << "expected «" << expected[i].fragment << "» in «" << got.text << "»";
    }
}

class TierFileCheckTest : public testing::TestWithParam<FixtureCase> {};

TEST_P(TierFileCheckTest, ReportsEachProblemAtItsLine) {
    CheckReport report;
    authoring::QuestionIndex seen;
    authoring::CheckTierFileForAuthor(Fixture(GetParam().file), nullptr, seen, report);
    ExpectProblems(report, GetParam().problems);
    for (const auto& problem : report.problems) {
        EXPECT_EQ(problem.file, Fixture(GetParam().file));
    }
}

const Severity E = Severity::Error;
const Severity W = Severity::Warning;

// A tier of fewer than five questions, as the small fixtures are.
Expected FewQuestions(int32_t count) {
    return {1, W, "вопросов в уровне: " + std::to_string(count) + ", а игра задаёт из уровня пять"};
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, TierFileCheckTest,
    testing::Values(
        FixtureCase{"clean.txt", {}}, FixtureCase{"clean_utf8_bom.txt", {{1, W, "BOM"}}},
        FixtureCase{"lone_cr.txt", {{1, W, "одним CR"}, FewQuestions(2)}},
        FixtureCase{"identical_answers.txt",
                    {FewQuestions(3),
                     {2, E, "вопрос 1: ответы 1 и 2 одинаковы («Байкал»)"},
                     {8, E, "вопрос 2: ответы 1 и 2 одинаковы («.»)"}}},
        FixtureCase{"mixed_encodings.txt", {FewQuestions(2), {4, W, "эта строка в UTF-8"}}},
        FixtureCase{"marks.txt",
                    {FewQuestions(3),
                     {2, E, "ни один ответ не отмечен"},
                     {8, E, "отмечено несколько ответов (1, 3)"},
                     {16, E, "второй ответ к вопросу 3 пуст"}}},
        FixtureCase{"trap.txt",
                    {FewQuestions(3),
                     {4, E,
                      "второй ответ к вопросу 1 начинается с «3.» — игра примет его "
                      "за вопрос 3, а вопрос 3 из строки 14 не покажет"},
                     {10, W, "похож на строку вопроса"}}},
        FixtureCase{"structure.txt",
                    {{1, W, "вопросов в первой строке: 3, а в файле: 5"},
                     FewQuestions(3),
                     {6, W, "нет пустой строки"},
                     {12, W, "«Пятый ответ»"},
                     {13, W, "строка вне вопроса"},
                     {14, W, "номер 2 уже есть в строке 7"},
                     {20, W, "«|» в вопросе"},
                     {21, W, "«|» в ответе"},
                     {26, W, "номер 4 вне числа вопросов"}}},
        FixtureCase{"repeats.txt", {FewQuestions(2), {8, W, "тот же вопрос уже есть в строке 2"}}},
        FixtureCase{"cut.txt",
                    {FewQuestions(2), {8, E, "вопрос 2 обрывается — нет третьего ответа"}}},
        FixtureCase{"declared_more.txt",
                    {{1, E, "нет вопросов 2–3"},
                     {1, W, "вопросов в первой строке: 3, а в файле: 1"},
                     FewQuestions(3)}},
        FixtureCase{"missing.txt", {{1, E, "не удаётся открыть"}}}),
    [](const testing::TestParamInfo<FixtureCase>& param) {
        std::string name = param.param.file.substr(0, param.param.file.find('.'));
        return name;
    });

// The author's errors in a tier file are exactly the game's refusals before play, at the same
// lines in the same words, and the marks the rules decide (no mark: the first answer counts,
// several: the last): the game and the tool agree on every question that plays other than
// written.
TEST(TierFileCheckTest, ErrorsAreTheGamesRefusalsAndTheMarks) {
    using Listed = std::vector<std::pair<int32_t, std::string>>;
    for (const char* name :
         {"answer_taken.txt", "taken_in_repeated_block.txt", "cut_by_next_question.txt",
          "missing_answer.txt", "marked_blank_answer.txt", "text_on_next_line.txt",
          "cut_answers.txt", "missing_numbers.txt", "playable_by_rule.txt"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string(BRIVLO_TEST_DATA_DIR) + "/basecheck/" + name;
        Listed refused;
        for (const m1::BaseProblem& problem : m1::CheckTierFile(path)) {
            refused.emplace_back(std::max(problem.line, 1), problem.text);
        }
        CheckReport report;
        authoring::QuestionIndex seen;
        authoring::CheckTierFileForAuthor(path, nullptr, seen, report);
        Listed errors;
        for (const authoring::AuthorProblem& problem : report.problems) {
            const bool marks = problem.text.find("ни один ответ не отмечен") != std::string::npos ||
                               problem.text.find("отмечено несколько ответов") != std::string::npos;
            if (problem.severity == Severity::Error && !marks) {
                errors.emplace_back(problem.line, problem.text);
            }
        }
        std::sort(refused.begin(), refused.end());
        std::sort(errors.begin(), errors.end());
        EXPECT_EQ(errors, refused);
    }
}

TEST(BaseListCheckTest, ChecksEveryLineAndEveryNamedFileOnce) {
    CheckReport report;
    authoring::CheckBaseListForAuthor(Fixture("list/list.txt"), nullptr, report);
    ExpectProblems(report, {{2, W, "пустая строка"},
                            {3, E, "нет «|»"},
                            {4, E, "названо файлов: 2"},
                            {5, E, "«nope.txt» не удаётся открыть"},
                            {6, W, "«Хорошая» уже есть"},
                            FewQuestions(2),  // a1.txt
                            FewQuestions(1),  // a2.txt
                            FewQuestions(1),  // a3.txt
                            // a3.txt repeats a question of a1.txt: one base, one index
                            {2, W, "тот же вопрос уже есть в файле"}});
    EXPECT_EQ(report.problems.back().file, Fixture("list/a3.txt"));
    EXPECT_EQ(report.files, 4);  // the list and its three tier files, each once
    EXPECT_EQ(report.questions, 4);
    EXPECT_EQ(report.Errors(), 3);
}

// The game lists no line that looks blank on screen, whatever blank it holds; the check says so
// of each such line and takes none of them for a base without "|".
TEST(BaseListCheckTest, TakesForBlankEveryLineTheGameLeavesOut) {
    const std::vector<std::string> blankLooking = {
        "",              // empty
        " \t ",          // spaces and a tab
        "\t",            // a tab alone
        "\xA0",          // a no-break space in Windows-1251
        "\xC2\xA0",      // and in UTF-8
        "\xE2\x80\x8B",  // a zero-width space
        "\f",            // a form feed
    };
    std::string list = std::string("\xD5\xEE\xF0\xEE\xF8\xE0\xFF|a1.txt:a2.txt:a3.txt\r\n");
    for (const std::string& line : blankLooking) {
        list += line + "\r\n";
    }
    testsupport::TempFolder folder;
    folder.Write("list.txt", list);
    for (const char* file : {"a1.txt", "a2.txt", "a3.txt"}) {
        std::filesystem::copy_file(Fixture(std::string("list/") + file), folder / file);
    }
    CheckReport report;
    authoring::CheckBaseListForAuthor(folder / "list.txt", nullptr, report);
    for (int32_t line = 2; line <= static_cast<int32_t>(blankLooking.size()) + 1; ++line) {
        const auto said = std::find_if(report.problems.begin(), report.problems.end(),
                                       [&](const auto& p) { return p.line == line; });
        ASSERT_NE(said, report.problems.end()) << "line " << line;
        EXPECT_EQ(said->severity, W) << said->text;
        EXPECT_NE(said->text.find("пустая строка: игра её пропускает"), std::string::npos)
            << said->text;
    }
    EXPECT_EQ(report.Errors(), 0);
}

TEST(BaseListCheckTest, WarnsOfAQuestionLikeOneOfAnotherBaseAndQuotesBothPlaces) {
    CheckReport report;
    authoring::CheckBaseListForAuthor(Fixture("similar/list.txt"), nullptr, report);
    const std::string first = Fixture("similar/p1.txt");
    const std::string second = Fixture("similar/p2.txt");
    // Each of the six tiers has one question; beyond that, p3.txt and v3.txt share only their
    // answer and stay quiet.
    CheckReport similar = report;
    std::erase_if(similar.problems, [](const authoring::AuthorProblem& problem) {
        return problem.text.starts_with("вопросов в уровне: 1,");
    });
    EXPECT_EQ(report.problems.size() - similar.problems.size(), 6u);
    ASSERT_NO_FATAL_FAILURE(ExpectProblems(
        similar, {{2, W,
                   "похоже на вопрос " + first +
                       ":2 — здесь назван его верный ответ «Христофор Колумб», общие слова: "
                       "«Америки»"},
                  {2, W,
                   "похоже на вопрос " + second +
                       ":2 — вопросы называют верные ответы друг друга («Эйфелева башня» здесь, "
                       "«Париже» там)"}}));
    EXPECT_EQ(similar.problems[0].file, Fixture("similar/v1.txt"));
    EXPECT_EQ(similar.problems[1].file, Fixture("similar/v2.txt"));
    EXPECT_EQ(report.files, 7);
}

// A fit that calls too long whatever holds the word it is given.
class FitRefusing : public authoring::TextFit {
  public:
    bool AnswerFits(const std::string& answer) override {
        return answer.find("Восемь") == std::string::npos;
    }
    bool QuestionFits(const std::string& question) override {
        return question.find("паука") == std::string::npos;
    }
};

TEST(TierFileCheckFitTest, ReportsTextsTheScreenCannotHold) {
    CheckReport report;
    authoring::QuestionIndex seen;
    FitRefusing fit;
    authoring::CheckTierFileForAuthor(Fixture("clean.txt"), &fit, seen, report);
    ExpectProblems(report, {{2, W, "вопрос 1 не умещается"}, {3, W, "«Восемь» не умещается"}});
}

// The game asks five questions of a tier and starts drawing again once every number is drawn:
// a tier of fewer than five repeats a question within one game. Its count line decides.
TEST(TierFileCheckTest, WarnsOfATierOfFewerThanFiveQuestions) {
    for (int32_t count = 1; count <= 6; ++count) {
        SCOPED_TRACE(count);
        std::string bytes = std::to_string(count) + "\r\n";
        for (int32_t k = 1; k <= count; ++k) {
            bytes += std::to_string(k) + ".Question " + std::to_string(k) +
                     "?\r\n>One\r\nTwo\r\nThree\r\nFour\r\n\r\n";
        }
        CheckReport report;
        authoring::QuestionIndex seen;
        authoring::CheckTierBytesForAuthor("tier.txt", bytes, nullptr, seen, report);
        if (count < 5) {
            ExpectProblems(report, {FewQuestions(count)});
        } else {
            EXPECT_TRUE(report.problems.empty()) << report.problems.front().text;
        }
    }
}

TEST(ComparableTextTest, IgnoresCaseYoAndRunsOfBlanks) {
    EXPECT_EQ(authoring::ComparableText("  Ёлка  И\tЛЕС "),
              authoring::ComparableText("елка и лес"));
    EXPECT_NE(authoring::ComparableText("Лес"), authoring::ComparableText("Лес?"));
}

}  // namespace
