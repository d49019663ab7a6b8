#include "authoring/CsvFormat.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "tests/authoring/FormatTestSupport.h"

namespace {

using authoring::ImportResult;
using authoring::Question;
using authoring_test::NoteLines;
using authoring_test::ReadFixture;

std::vector<int32_t> QuestionLines(const ImportResult& result) {
    std::vector<int32_t> lines;
    for (const auto& question : result.questions) {
        lines.push_back(question.line);
    }
    return lines;
}

TEST(CsvFormatTest, ReadsTheUtf8QuizWithItsHeaderAndQuotedFields) {
    const ImportResult result = authoring::ParseCsv(ReadFixture("csv_sample_utf8.csv"));
    EXPECT_TRUE(result.notes.empty());
    ASSERT_EQ(result.questions.size(), 18U);
    int32_t perTier[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < result.questions.size(); ++i) {
        const Question& q = result.questions[i];
        EXPECT_EQ(q.line, static_cast<int32_t>(i) + 2);  // the header is line 1
        EXPECT_EQ(q.right, 0);
        ASSERT_GE(q.tier, 1);
        ASSERT_LE(q.tier, 3);
        ++perTier[q.tier];
    }
    EXPECT_EQ(perTier[1], 6);
    EXPECT_EQ(perTier[2], 6);
    EXPECT_EQ(perTier[3], 6);
    EXPECT_EQ(result.questions[0].text, "Сколько дней в високосном году?");
    EXPECT_EQ(result.questions[0].answers,
              (std::array<std::string, 4>{"366", "365", "364", "367"}));
    EXPECT_EQ(result.questions[2].text,
              "Сколько цветов в радуге, если считать, как принято в России?");
    EXPECT_EQ(result.questions[4].text,
              "Кто написал сказку \"Золотой ключик, или Приключения Буратино\"?");
    EXPECT_EQ(result.questions[4].answers[0], "Алексей Толстой");
}

TEST(CsvFormatTest, ReadsAWindows1251FileWithSemicolons) {
    const std::string bytes = ReadFixture("csv_sample_cp1251_semicolon.csv");
    ASSERT_EQ(bytes.find("\xD0"
                         "\xA3"),
              std::string::npos);  // the fixture really is not UTF-8
    const ImportResult result = authoring::ParseCsv(bytes);
    EXPECT_TRUE(result.notes.empty());
    ASSERT_EQ(result.questions.size(), 6U);
    // Line 5 holds only separators; the empty cells after the sixth column are ignored.
    EXPECT_EQ(QuestionLines(result), (std::vector<int32_t>{2, 3, 4, 6, 7, 8}));
    EXPECT_EQ(result.questions[0].text, "Сколько будет 2 + 2, если результат умножить на 2?");
    EXPECT_EQ(result.questions[0].answers, (std::array<std::string, 4>{"8", "6", "4", "16"}));
    EXPECT_EQ(result.questions[1].text, "Какой знак стоит между буквами в строке \"а; б; в\"?");
    EXPECT_EQ(result.questions[1].answers[0], "Точка с запятой");
    EXPECT_EQ(result.questions[3].text, "Сколько морей омывают Россию: 12, 13 или 14?");
    EXPECT_EQ(result.questions[5].tier, 3);
    EXPECT_EQ(result.questions[5].text, "Какой город в летописях звали \"Господин Великий\"?");
}

struct RecordCase {
    const char* name;
    std::string input;
    std::vector<std::string> texts;  // the questions' texts, in order
    std::vector<int32_t> lines;      // their lines
    std::vector<int32_t> noteLines;  // the lines of the notes
};

void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

class CsvRecordTest : public testing::TestWithParam<RecordCase> {};

TEST_P(CsvRecordTest, FindsTheQuestionsAndTheLinesOfTheSkippedRecords) {
    const RecordCase& c = GetParam();
    const ImportResult result = authoring::ParseCsv(c.input);
    std::vector<std::string> texts;
    for (const auto& q : result.questions) {
        texts.push_back(q.text);
        EXPECT_FALSE(q.answers[0].empty());
    }
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(QuestionLines(result), c.lines);
    EXPECT_EQ(NoteLines(result), c.noteLines);
}

INSTANTIATE_TEST_SUITE_P(
    Records, CsvRecordTest,
    testing::Values(
        RecordCase{"QuotedSeparatorsAndDoubledQuotes",
                   "1,\"Он сказал: \"\"Да, нет; может быть\"\"\",a,b,c,d\n",
                   {"Он сказал: \"Да, нет; может быть\""},
                   {1},
                   {}},
        RecordCase{"LineBreakInsideQuotes",
                   "1,\"две\nстроки\",a,b,c,d\n2,после,a,b,c,d\n",
                   {"две\nстроки", "после"},
                   {1, 3},
                   {}},
        RecordCase{"CrLfAndLoneCrCountAsOneLineEach",
                   "1,\"a\r\nb\r\rc\",x,y,z,w\r\n2,q,x,y,z,w\r3,r,x,y,z,w\r\n",
                   {"a\r\nb\r\rc", "q", "r"},
                   {1, 5, 6},
                   {}},
        RecordCase{"BadRecordAfterAMultiLineField",
                   "1,\"a\n\nb\",x,y,z,w\n2,мало,полей\n3,q,x,y,z,w\n",
                   {"a\n\nb", "q"},
                   {1, 5},
                   {4}},
        RecordCase{
            "HeaderRowIsSkipped", "tier,question,right,w1,w2,w3\n1,q,a,b,c,d\n", {"q"}, {2}, {}},
        RecordCase{"HeaderAfterBlankLinesIsStillTheFirstRecord",
                   "\n\nУровень,Вопрос,Ответ\n1,q,a,b,c,d\n",
                   {"q"},
                   {4},
                   {}},
        RecordCase{"ANumberIsATierNotAHeader", "4,q,a,b,c,d\n1,r,a,b,c,d\n", {"r"}, {2}, {1}},
        RecordCase{
            "HeaderLikeRowLaterIsNoted", "1,q,a,b,c,d\nУровень,r,a,b,c,d\n", {"q"}, {1}, {2}},
        RecordCase{"EmptyTierIsAllowed", ",q,a,b,c,d\n", {"q"}, {1}, {}},
        RecordCase{
            "BlankRecordsAreSkippedSilently", "\n,,,,,\n  \n1,q,a,b,c,d\n\n", {"q"}, {4}, {}},
        RecordCase{"EmptyQuestionOrAnswer",
                   "1,,a,b,c,d\n1,q,a,,c,d\n1,q,a,b,c,\" \"\n1,r,a,b,c,d\n",
                   {"r"},
                   {4},
                   {1, 2, 3}},
        RecordCase{"TooManyOrTooFewFields",
                   "1,q,a,b,c,d,e\n1,q,a,b,c\n1,r,a,b,c,d,,\n",
                   {"r"},
                   {3},
                   {1, 2}},
        RecordCase{"UnterminatedQuoteAtTheEnd",
                   "1,q,a,b,c,d\n2,\"открыто,a,b,c,d\n3,r,a,b,c,d\n",
                   {"q"},
                   {1},
                   {2}},
        RecordCase{"TextAfterTheClosingQuoteAndBlanksAroundFields",
                   " 1 , \"в кавычках\" и нет ,  a  ,b,c,d\n",
                   {"в кавычках и нет"},
                   {1},
                   {}},
        RecordCase{
            "QuoteInsideAnUnquotedField", "1,5\" дискета,a,b,c,d\n", {"5\" дискета"}, {1}, {}},
        RecordCase{"TabSeparated",
                   "1\tq, с запятой; и точкой с запятой\ta\tb\tc\td\n",
                   {"q, с запятой; и точкой с запятой"},
                   {1},
                   {}},
        RecordCase{"TieInTheFirstRecordIsBrokenByTheNextOnes",
                   // Split at commas the first record has six fields too.
                   "1;\"a,b,c,d,e,f\";x;y;z;w\n2;q;x;y;z;w\n",
                   {"a,b,c,d,e,f", "q"},
                   {1, 2},
                   {}},
        RecordCase{"SeparatorNamedOnTheFirstLine",
                   // Without the first line the comma would be taken: it splits the record
                   // into six fields too.
                   "sep=;\r\n1;a,b,c,d,e,f;x;y;z;w\r\n",
                   {"a,b,c,d,e,f"},
                   {2},
                   {}},
        RecordCase{"NoFinalLineEnd", "1,q,a,b,c,d", {"q"}, {1}, {}},
        RecordCase{"ByteOrderMarkBeforeTheHeader",
                   "\xEF\xBB\xBF\"Уровень\",Вопрос,a,b,c,d\n1,q,a,b,c,d",
                   {"q"},
                   {2},
                   {}}),
    [](const testing::TestParamInfo<RecordCase>& param) { return std::string(param.param.name); });

TEST(CsvFormatTest, TiersAndAnswerOrderOfARecord) {
    const ImportResult result =
        authoring::ParseCsv("3;Вопрос;Верный;Первый;Второй;Третий\n;Без уровня;а;б;в;г\n");
    ASSERT_EQ(result.questions.size(), 2U);
    EXPECT_EQ(result.questions[0].tier, 3);
    EXPECT_EQ(result.questions[0].right, 0);
    EXPECT_EQ(result.questions[0].answers,
              (std::array<std::string, 4>{"Верный", "Первый", "Второй", "Третий"}));
    EXPECT_EQ(result.questions[1].tier, 0);
}

TEST(CsvFormatTest, NotesSayWhatIsWrongInRussian) {
    const ImportResult result =
        authoring::ParseCsv("7,q,a,b,c,d\n1,q,a,b\n1,q,a,b,c,\n1,\"q,a,b,c,d\n");
    ASSERT_EQ(result.notes.size(), 4U);
    EXPECT_NE(result.notes[0].text.find("уровень «7»"), std::string::npos) << result.notes[0].text;
    EXPECT_NE(result.notes[1].text.find("4 поля"), std::string::npos) << result.notes[1].text;
    EXPECT_NE(result.notes[2].text.find("третий неверный ответ"), std::string::npos)
        << result.notes[2].text;
    EXPECT_NE(result.notes[3].text.find("кавычка"), std::string::npos) << result.notes[3].text;
}

Question Make(int32_t tier, std::string text, std::array<std::string, 4> answers, int32_t right) {
    Question q;
    q.tier = tier;
    q.text = std::move(text);
    q.answers = std::move(answers);
    q.right = right;
    return q;
}

TEST(CsvFormatTest, WritesWhatSpreadsheetsOpen) {
    const std::string csv = authoring::WriteCsv({
        Make(2, "Столица, как \"говорят\"?", {"Тула", "Москва", "Омск", "Орёл"}, 1),
        Make(0, "Две\nстроки", {"a;b", "c", "d", "e"}, 0),
    });
    EXPECT_EQ(csv,
              "\xEF\xBB\xBF"
              "Уровень,Вопрос,Верный ответ,Неверный ответ 1,Неверный ответ 2,Неверный ответ 3\r\n"
              "2,\"Столица, как \"\"говорят\"\"?\",Москва,Тула,Омск,Орёл\r\n"
              ",\"Две\nстроки\",\"a;b\",c,d,e\r\n");
}

TEST(CsvFormatTest, WrittenQuestionsReadBackTheSame) {
    const std::vector<Question> questions = {
        Make(1, "Кавычки \"\" и \"одна", {"\"", "a,b", "c;d", "e\tf"}, 0),
        Make(2, "Перевод\r\nстроки и\rвозврат", {"1", "2", "3", "4"}, 3),
        Make(3, "Уровень", {"Вопрос", "x", "y", "z"}, 2),  // looks like the header
        Make(0, "Без уровня 😀 — ёжик", {"=1+1", "-", "'", "#"}, 1),
    };
    const ImportResult result = authoring::ParseCsv(authoring::WriteCsv(questions));
    EXPECT_TRUE(result.notes.empty());
    ASSERT_EQ(result.questions.size(), questions.size());
    for (size_t i = 0; i < questions.size(); ++i) {
        EXPECT_TRUE(authoring::SameQuestion(result.questions[i], questions[i])) << i;
        EXPECT_EQ(result.questions[i].tier, questions[i].tier) << i;
    }

    const ImportResult fixture = authoring::ParseCsv(ReadFixture("csv_sample_utf8.csv"));
    const ImportResult again = authoring::ParseCsv(authoring::WriteCsv(fixture.questions));
    ASSERT_EQ(again.questions.size(), fixture.questions.size());
    for (size_t i = 0; i < fixture.questions.size(); ++i) {
        EXPECT_TRUE(authoring::SameQuestion(again.questions[i], fixture.questions[i])) << i;
        EXPECT_EQ(again.questions[i].tier, fixture.questions[i].tier) << i;
    }
}

}  // namespace
