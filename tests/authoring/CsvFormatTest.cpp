/*
 * Feeds byte strings to ParseCsv and compares what comes back: the questions, the source line each
 * one starts on, and the notes left about records. Two fixtures cover whole files in UTF-8 and
 * Windows-1251, a parameterised table covers the splitting into records and fields, and further
 * tables cover layouts named by a header row or by the caller. WriteCsv is held to exact bytes and
 * also read back through ParseCsv, so a change to quoting, separators or the header row has to
 * suit both directions. Lines are counted from 1 as physical lines of the source, not as records.
 */
#include "authoring/CsvFormat.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "authoring/CsvColumns.h"
#include "tests/authoring/FormatTestSupport.h"

namespace {

using authoring::ImportResult;
using authoring::Question;
using authoring_test::NoteLines;
using authoring_test::ReadFixture;

// Keeps the order of the result, so one vector comparison checks at once how many questions were
// taken and where each began. NoteLines does the same for the notes.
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
    // Fatal, because the checks below index into the questions.
    ASSERT_EQ(result.questions.size(), 18U);
    // Indexed by the tier itself, so slot 0 stays unused. The two range assertions in the loop
    // must come before the increment: a tier of 4 would write past the end of the array.
    int32_t perTier[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < result.questions.size(); ++i) {
        const Question& q = result.questions[i];
        EXPECT_EQ(q.line, static_cast<int32_t>(i) + 2);  // the header is line 1
        // In the layout without named columns the right answer is the first one after the
        // question, hence index 0 in each record.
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
    // The texts picked here hold commas and quotation marks, the characters that force a CSV field
    // to be quoted.
    EXPECT_EQ(result.questions[2].text,
              "Сколько цветов в радуге, если считать, как принято в России?");
    EXPECT_EQ(result.questions[4].text,
              "Кто написал сказку \"Золотой ключик, или Приключения Буратино\"?");
    EXPECT_EQ(result.questions[4].answers[0], "Алексей Толстой");
}

TEST(CsvFormatTest, ReadsAWindows1251FileWithSemicolons) {
    const std::string bytes = ReadFixture("csv_sample_cp1251_semicolon.csv");
    // D0 A3 is the capital letter У in UTF-8. The check is fatal because a fixture resaved as
    // UTF-8 could pass everything below without any conversion being tried.
    ASSERT_EQ(bytes.find("\xD0"
                         "\xA3"),
              std::string::npos);  // the fixture really is not UTF-8
    const ImportResult result = authoring::ParseCsv(bytes);
    EXPECT_TRUE(result.notes.empty());
    ASSERT_EQ(result.questions.size(), 6U);
    // Line 5 holds only separators; the empty cells after the sixth column are ignored.
    EXPECT_EQ(QuestionLines(result), (std::vector<int32_t>{2, 3, 4, 6, 7, 8}));
    // Once the semicolon is the separator, a comma has to stay ordinary text, as here and in
    // question 3, while the semicolons in question 1 must survive as part of the field.
    EXPECT_EQ(result.questions[0].text, "Сколько будет 2 + 2, если результат умножить на 2?");
    EXPECT_EQ(result.questions[0].answers, (std::array<std::string, 4>{"8", "6", "4", "16"}));
    EXPECT_EQ(result.questions[1].text, "Какой знак стоит между буквами в строке \"а; б; в\"?");
    EXPECT_EQ(result.questions[1].answers[0], "Точка с запятой");
    EXPECT_EQ(result.questions[3].text, "Сколько морей омывают Россию: 12, 13 или 14?");
    EXPECT_EQ(result.questions[5].tier, 3);
    EXPECT_EQ(result.questions[5].text, "Какой город в летописях звали \"Господин Великий\"?");
}

struct RecordCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores; spaces are not allowed there.
    const char* name;
    // Read the literals with C++ escapes removed: \" is one quotation mark in the source, and \"\"
    // is the CSV spelling of a mark inside a quoted field.
    std::string input;
    std::vector<std::string> texts;  // the questions' texts, in order
    std::vector<int32_t> lines;      // their lines
    // Blank records and a header row must leave no note, so they show up in neither list. A header
    // is recognised as the first record that is not blank; the same kind of row further down is
    // noted as bad. A first record with tier 4 is noted as well, because a number marks it as
    // data.
    std::vector<int32_t> noteLines;  // the lines of the notes
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes of the struct. It must stay in the same namespace as RecordCase to be found.
void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

// Needs no state of its own; it ties the parameter type to the TEST_P body and to the table that
// instantiates it.
class CsvRecordTest : public testing::TestWithParam<RecordCase> {};

TEST_P(CsvRecordTest, FindsTheQuestionsAndTheLinesOfTheSkippedRecords) {
    const RecordCase& c = GetParam();
    const ImportResult result = authoring::ParseCsv(c.input);
    std::vector<std::string> texts;
    for (const auto& q : result.questions) {
        texts.push_back(q.text);
        // The table does not state the answers, so this is a small check that the cell after the
        // question was filled.
        EXPECT_FALSE(q.answers[0].empty());
    }
    // The three comparisons are not fatal, so one run shows a wrong text, a shifted line and a
    // missing note together.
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
        RecordCase{"UnterminatedQuoteSwallowsNoRows",
                   "1,q,a,b,c,d\n2,\"открыто,a,b,c,d\n3,r,a,b,c,d\n",
                   {"q", "r"},
                   {1, 3},
                   {2}},
        RecordCase{
            "StrayQuoteClosedRowsLaterInTheMiddleOfATextSwallowsNoRows",
            "1;q;a;b;c;d\n2;\"открыто;a;b;c;d\n3;r;a;b;c;d\n1;Кто написал \"Ключик\"?;a;b;c;d\n",
            {"q", "r", "Кто написал \"Ключик\"?"},
            {1, 3, 4},
            {2}},
        RecordCase{"StrayQuoteInTheFirstRowOfASemicolonFileIsNoHeader",
                   "1;\"Вопрос?;366;365;364;367\n2;q;a;b;c;d\n3;r;a;b;c;d\n",
                   {"q", "r"},
                   {2, 3},
                   {1}},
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

// The reader keeps the answers in the order of the cells and does not shuffle them, so the right
// one stays at index 0.
TEST(CsvFormatTest, TiersAndAnswerOrderOfARecord) {
    const ImportResult result =
        authoring::ParseCsv("3;Вопрос;Верный;Первый;Второй;Третий\n;Без уровня;а;б;в;г\n");
    ASSERT_EQ(result.questions.size(), 2U);
    EXPECT_EQ(result.questions[0].tier, 3);
    EXPECT_EQ(result.questions[0].right, 0);
    EXPECT_EQ(result.questions[0].answers,
              (std::array<std::string, 4>{"Верный", "Первый", "Второй", "Третий"}));
    // An empty tier cell reads as 0, meaning no tier; WriteCsv turns 0 back into an empty cell.
    EXPECT_EQ(result.questions[1].tier, 0);
}

// Each row breaks one rule, in this order: a tier outside 1 to 3, too few fields, an empty last
// answer, a quote that is never closed. The checks look for fragments, so the wording around them
// may change.
TEST(CsvFormatTest, NotesSayWhatIsWrongInRussian) {
    const ImportResult result =
        authoring::ParseCsv("7,q,a,b,c,d\n1,q,a,b\n1,q,a,b,c,\n1,\"q,a,b,c,d\n");
    ASSERT_EQ(result.notes.size(), 4U);
    EXPECT_NE(result.notes[0].text.find("уровень «7»"), std::string::npos) << result.notes[0].text;
    // The count has to agree with its noun in Russian: 4 takes поля, whereas 5 would take полей.
    EXPECT_NE(result.notes[1].text.find("4 поля"), std::string::npos) << result.notes[1].text;
    EXPECT_NE(result.notes[2].text.find("третий неверный ответ"), std::string::npos)
        << result.notes[2].text;
    EXPECT_NE(result.notes[3].text.find("кавычка"), std::string::npos) << result.notes[3].text;
}

// An unclosed quote is the one note that refuses the file: whatever the rows around it hold, the
// author has to mend it first.
TEST(CsvFormatTest, AnUnclosedQuoteIsAnErrorAndOtherNotesAreNot) {
    const ImportResult result =
        authoring::ParseCsv("1;q;a;b;c;d\n2;\"открыто;a;b;c;d\n7;q;a;b;c;d\n1;r;a;b;c;d\n");
    ASSERT_EQ(NoteLines(result), (std::vector<int32_t>{2, 3}));
    EXPECT_TRUE(result.notes[0].error);
    // Fields are numbered from 1 in the notes: the tier is field 1, the question is field 2.
    EXPECT_NE(result.notes[0].text.find("поле 2"), std::string::npos) << result.notes[0].text;
    EXPECT_FALSE(result.notes[1].error);

    const ImportResult later =
        authoring::ParseCsv("1;\"Первый?;a;b;c;d\n2;q;a;b;c;d\n3;Второй \"в кавычках\";a;b;c;d\n");
    ASSERT_EQ(NoteLines(later), (std::vector<int32_t>{1}));
    EXPECT_TRUE(later.notes[0].error);
    EXPECT_NE(later.notes[0].text.find("в строке 3: строки 1–3"), std::string::npos)
        << later.notes[0].text;
}

// The tables quiz spreadsheets export: a question, four answers and the right one by its number
// or letter, maybe a time limit and a tier, the layout named by the header row.
struct LayoutCase {
    // Shown through SCOPED_TRACE and not used as a test name, so blanks and commas are fine here.
    const char* name;
    std::string input;
    std::vector<std::array<std::string, 4>> answers;  // of each question taken, in order
    // Indexes into the answers, counted from 0, while the source counts from 1 or uses letters: 2
    // becomes 1, C becomes 2, Г becomes 3.
    std::vector<int32_t> rights;
    std::vector<int32_t> noteLines;
    // Left empty when a case does not care about tiers; the loop then skips the comparison.
    std::vector<int32_t> tiers = {};
};

TEST(CsvLayoutTest, AHeaderRowNamesTheColumns) {
    const std::vector<LayoutCase> cases = {
        {"numbers, a time column last",
         "Вопрос;Ответ 1;Ответ 2;Ответ 3;Ответ 4;Правильный ответ;Время\n"
         "Столица России?;Тула;Москва;Омск;Орёл;2;30\n"
         "Сколько будет 2, 2 и 2, если сложить?;3;4;5;6;4;20\n",
         {{"Тула", "Москва", "Омск", "Орёл"}, {"3", "4", "5", "6"}},
         {1, 3},
         {}},
        {"time before the right answer, English names, commas",
         "Question,Answer 1,Answer 2,Answer 3,Answer 4,Time limit (sec),Correct answer\r\n"
         "Which?,a,b,c,d,20,C\r\n\"Two, with a comma\",e,f,g,h,30,a\r\n",
         {{"a", "b", "c", "d"}, {"e", "f", "g", "h"}},
         {2, 0},
         {}},
        {"Russian letters, a tier, columns in another order",
         "№;Уровень;Верный ответ;Вопрос;Вариант А;Вариант Б;Вариант В;Вариант Г\n"
         "1;2;б;Первый?;а;б;в;г\n2;;Г;Второй?;д;е;ж;з\n",
         {{"а", "б", "в", "г"}, {"д", "е", "ж", "з"}},
         {1, 3},
         {},
         {2, 0}},
        {"bad rows are noted, a missing time column at the end is not",
         "Вопрос\tОтвет 1\tОтвет 2\tОтвет 3\tОтвет 4\tПравильный ответ\tВремя\n"
         "Первый?\tа\tб\tв\tг\t5\t10\n"
         "Второй?\tа\tб\t\tг\t1\t10\n"
         "Третий?\tа\tб\tв\tг\t1, 2\t10\n"
         "Четвёртый?\tа\tб\tв\tг\tD\n"
         "Пятый?\tа\tб\tв\tг\n",
         {{"а", "б", "в", "г"}},
         {3},
         {2, 3, 4, 6}},
    };
    for (const LayoutCase& c : cases) {
        // All tables run in one test, so without the trace a failure would not tell which table it
        // came from.
        SCOPED_TRACE(c.name);
        const ImportResult result = authoring::ParseCsv(c.input);
        std::vector<std::array<std::string, 4>> answers;
        std::vector<int32_t> rights;
        std::vector<int32_t> tiers;
        for (const Question& q : result.questions) {
            answers.push_back(q.answers);
            rights.push_back(q.right);
            tiers.push_back(q.tier);
        }
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(rights, c.rights);
        EXPECT_EQ(NoteLines(result), c.noteLines) << authoring_test::NoteTexts(result);
        if (!c.tiers.empty()) {
            EXPECT_EQ(tiers, c.tiers);
        }
    }
    // Pins the full wording. The first row leaves answer 3 empty; the second gives Д, the letter
    // right after Г and so one past the accepted range.
    const ImportResult bad = authoring::ParseCsv(
        "Вопрос;Ответ 1;Ответ 2;Ответ 3;Ответ 4;Правильный ответ\nQ;а;б;;г;1\nQ;а;б;в;г;Д\n");
    ASSERT_EQ(bad.notes.size(), 2u);
    EXPECT_EQ(bad.notes[0].text, "пустой ответ 3; запись пропущена");
    EXPECT_EQ(bad.notes[1].text,
              "верный ответ «Д», а нужен его номер 1–4 или буква A–D (А–Г); запись пропущена");
}

TEST(CsvLayoutTest, ColumnsNamedByTheAuthor) {
    authoring::ReadOptions options;
    // One name for each column of the file, in file order.
    options.columns = {"question", "a1", "a2", "a3", "a4", "right"};
    const std::string rows = "Первый?;а;б;в;г;3\nВторой?;д;е;ж;з;А\n";
    // The same rows are read bare and under a header whose words match none of the column names.
    // That header must be skipped without a note. Question lines are not compared, since the
    // header moves them down by one.
    for (const std::string& input : {rows, "Что;Раз;Два;Три;Четыре;Какой\n" + rows}) {
        const ImportResult result = authoring::ParseCsv(input, options);
        EXPECT_TRUE(result.notes.empty()) << authoring_test::NoteTexts(result);
        ASSERT_EQ(result.questions.size(), 2u) << input;
        EXPECT_EQ(result.questions[0].text, "Первый?");
        // The number 3 becomes index 2, and the Cyrillic letter А in the second row becomes index
        // 0.
        EXPECT_EQ(result.questions[0].right, 2);
        EXPECT_EQ(result.questions[1].right, 0);
        EXPECT_EQ(result.questions[1].answers[0], "д");
    }
    // The answer columns run backwards, so г,в,б,а must be sorted into slots 3, 2, 1, 0 by name
    // and not by position. A dash names a column to pass over, here the cell x.
    options.columns = {"time", "tier", "right", "a4", "a3", "a2", "a1", "question", "-"};
    const ImportResult reordered = authoring::ParseCsv("30,3,1,г,в,б,а,Вопрос?,x\n", options);
    ASSERT_EQ(reordered.questions.size(), 1u) << authoring_test::NoteTexts(reordered);
    EXPECT_EQ(reordered.questions[0].answers, (std::array<std::string, 4>{"а", "б", "в", "г"}));
    EXPECT_EQ(reordered.questions[0].tier, 3);

    // Three lists that cannot make a layout: one without the right answer, one naming a1 twice and
    // a2 not at all, and one with an unknown name. Each must fail with a message to show.
    for (const std::vector<std::string>& names :
         std::vector<std::vector<std::string>>{{"question", "a1", "a2", "a3", "a4"},
                                               {"question", "a1", "a1", "a3", "a4", "right"},
                                               {"question", "a1", "a2", "a3", "a4", "верный"}}) {
        const m1::Result<authoring::CsvLayout> layout = authoring::CsvLayoutOfNames(names);
        EXPECT_FALSE(layout);
        EXPECT_FALSE(layout.ProblemText().empty());
    }
}

// Leaves the line unset, so the round trips below compare content and not positions.
Question Make(int32_t tier, std::string text, std::array<std::string, 4> answers, int32_t right) {
    Question q;
    q.tier = tier;
    q.text = std::move(text);
    q.answers = std::move(answers);
    q.right = right;
    return q;
}

TEST(CsvFormatTest, SemicolonsWrittenReadBack) {
    const std::vector<Question> questions = {
        Make(1, "Столица; как говорят, России?", {"Тула", "Москва", "Омск", "Орёл"}, 1),
        Make(3, "Второй", {"a", "b", "c", "d"}, 0),
    };
    const std::string csv = authoring::WriteCsv(questions, ';');
    EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBFУровень;Вопрос;Верный ответ;Неверный ответ 1;"));
    // The right answer, Москва at index 1, is written first and the wrong ones follow in their old
    // order. The text is quoted because it holds the separator.
    EXPECT_NE(csv.find("\r\n1;\"Столица; как говорят, России?\";Москва;Тула;Омск;Орёл\r\n"),
              std::string::npos)
        << csv;
    // The separator is not passed on: the reader has to work it out from the text that was
    // written.
    const ImportResult result = authoring::ParseCsv(csv);
    EXPECT_TRUE(result.notes.empty());
    ASSERT_EQ(result.questions.size(), questions.size());
    for (size_t i = 0; i < questions.size(); ++i) {
        EXPECT_TRUE(authoring::SameQuestion(result.questions[i], questions[i])) << i;
    }
}

TEST(CsvFormatTest, WritesWhatSpreadsheetsOpen) {
    const std::string csv = authoring::WriteCsv({
        Make(2, "Столица, как \"говорят\"?", {"Тула", "Москва", "Омск", "Орёл"}, 1),
        Make(0, "Две\nстроки", {"a;b", "c", "d", "e"}, 0),
    });
    // Byte for byte: a byte order mark first, CR LF after each record, but the line break inside a
    // field left as a bare LF. Tier 0 becomes an empty cell, and a;b is quoted although the
    // separator is a comma.
    EXPECT_EQ(csv,
              "\xEF\xBB\xBF"
              "Уровень,Вопрос,Верный ответ,Неверный ответ 1,Неверный ответ 2,Неверный ответ 3\r\n"
              "2,\"Столица, как \"\"говорят\"\"?\",Москва,Тула,Омск,Орёл\r\n"
              ",\"Две\nстроки\",\"a;b\",c,d,e\r\n");
}

TEST(CsvFormatTest, WrittenQuestionsReadBackTheSame) {
    // Values that could be mistaken for CSV syntax: lone and doubled quotation marks, all three
    // separators, mixed line breaks inside a field. Answers such as =1+1 must come back without
    // any added prefix.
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
        // The answers may return in another order: for the second question 1, 2, 3, 4 with index 3
        // right is written as 4, 1, 2, 3 and read with index 0 right. SameQuestion has to accept
        // that, so a plain comparison of the arrays would not do here.
        EXPECT_TRUE(authoring::SameQuestion(result.questions[i], questions[i])) << i;
        EXPECT_EQ(result.questions[i].tier, questions[i].tier) << i;
    }

    // An empty fixture would pass this part unnoticed; the first test of the file pins its size at
    // 18.
    const ImportResult fixture = authoring::ParseCsv(ReadFixture("csv_sample_utf8.csv"));
    const ImportResult again = authoring::ParseCsv(authoring::WriteCsv(fixture.questions));
    ASSERT_EQ(again.questions.size(), fixture.questions.size());
    for (size_t i = 0; i < fixture.questions.size(); ++i) {
        EXPECT_TRUE(authoring::SameQuestion(again.questions[i], fixture.questions[i])) << i;
        EXPECT_EQ(again.questions[i].tier, fixture.questions[i].tier) << i;
    }
}

}  // namespace
