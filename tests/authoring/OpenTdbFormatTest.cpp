/*
 * Checks authoring::ParseOpenTdb, which turns saved trivia answers in JSON into questions and
 * notes about what it could not take as it stands. Fixture files test a realistic answer in three
 * encodings, while the parameterized suites build small JSON texts with Join and Answer, one for
 * decoding and one for skipped or doubtful results. The remaining tests cover positions in
 * one-line files and the shapes a file may have. Expected note texts are in Russian and are
 * matched by a fragment, so rewording a message can break a case.
 */
#include "authoring/OpenTdbFormat.h"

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

// Compares the whole decoded text, so finding a question also proves that its HTML references were
// resolved. The pointer leads into result.questions and holds only while that vector lives
// unchanged; nullptr means no match.
const Question* FindText(const ImportResult& result, const std::string& text) {
    for (const Question& q : result.questions) {
        if (q.text == text) {
            return &q;
        }
    }
    return nullptr;
}

TEST(OpenTdbFormatTest, ReadsTheSavedAnswerWithItsHtmlReferences) {
    const ImportResult result = authoring::ParseOpenTdb(ReadFixture("opentdb_sample.json"));
    ASSERT_EQ(result.questions.size(), 16U);
    // Tiers run from 1 to 3 and index the array directly, so slot 0 stays unused. The range is
    // asserted before the increment because a wrong tier would write outside the array.
    int32_t perTier[4] = {0, 0, 0, 0};
    for (const Question& q : result.questions) {
        // The parser puts the correct answer first and the incorrect ones after it in their order,
        // so right is 0 for each question.
        EXPECT_EQ(q.right, 0);
        ASSERT_GE(q.tier, 1);
        ASSERT_LE(q.tier, 3);
        ++perTier[q.tier];
    }
    EXPECT_EQ(perTier[1], 5);
    EXPECT_EQ(perTier[2], 6);
    EXPECT_EQ(perTier[3], 5);

    // The two "boolean" questions are left out, each noted on the line its object starts on.
    EXPECT_EQ(NoteLines(result), (std::vector<int32_t>{40, 122}));
    for (const auto& note : result.notes) {
        EXPECT_NE(note.text.find("верно или неверно"), std::string::npos) << note.text;
    }

    const Question& first = result.questions[0];
    EXPECT_EQ(first.line, 4);
    EXPECT_EQ(first.text, "What is the capital of Australia?");
    EXPECT_EQ(first.answers,
              (std::array<std::string, 4>{"Canberra", "Sydney", "Melbourne", "Perth"}));

    const Question* band =
        FindText(result, "Which band released the album \"Back in Black\" in 1980?");
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->answers[0], "AC/DC");
    EXPECT_EQ(band->tier, 2);
    const Question* ocean = FindText(result, "What's the largest ocean on Earth?");
    ASSERT_NE(ocean, nullptr);
    const Question* html = FindText(result, "In HTML, which tag creates a hyperlink?");
    ASSERT_NE(html, nullptr);
    // References are decoded before the text is stored, so the tags come out with real angle
    // brackets and are not stripped as markup.
    EXPECT_EQ(html->answers, (std::array<std::string, 4>{"<a>", "<link>", "<href>", "<url>"}));
    const Question* hamlet =
        FindText(result, "Which Shakespeare play features the line \"To be, or not to be\"?");
    ASSERT_NE(hamlet, nullptr);
    EXPECT_EQ(hamlet->answers[2], "Romeo & Juliet");
    EXPECT_NE(FindText(result, "In which country would you find the city of Montréal?"), nullptr);
    const Question* moons =
        FindText(result, "Which of these is NOT one of Jupiter's Galilean moons?");
    ASSERT_NE(moons, nullptr);
    EXPECT_EQ(moons->tier, 3);
}

class OpenTdbEncodingTest : public testing::TestWithParam<const char*> {};

TEST_P(OpenTdbEncodingTest, GivesTheSameQuestionsAsThePlainAnswer) {
    // The plain fixture is the reference: the encoded file must give the same texts, answers and
    // tiers in the same order. Changing the questions of one fixture therefore means changing all
    // three.
    const ImportResult plain = authoring::ParseOpenTdb(ReadFixture("opentdb_sample.json"));
    const ImportResult encoded = authoring::ParseOpenTdb(ReadFixture(GetParam()));
    // Fatal on purpose: the loop below indexes both vectors with the size of the plain one.
    ASSERT_EQ(encoded.questions.size(), plain.questions.size());
    for (size_t i = 0; i < plain.questions.size(); ++i) {
        EXPECT_EQ(encoded.questions[i].text, plain.questions[i].text) << i;
        EXPECT_EQ(encoded.questions[i].answers, plain.questions[i].answers) << i;
        EXPECT_EQ(encoded.questions[i].tier, plain.questions[i].tier) << i;
    }
    // The file is one line, as the API sends it; both boolean questions are still noted.
    EXPECT_EQ(NoteLines(encoded), (std::vector<int32_t>{1, 1}));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, OpenTdbEncodingTest,
                         testing::Values("opentdb_base64.json", "opentdb_url3986.json"),
                         [](const testing::TestParamInfo<const char*>& param) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so the file name with its dot cannot serve. Whatever lacks
                             // base64 is called Url3986; a third fixture needs its own branch,
                             // since names must be unique within the suite.
                             return std::string(param.param).find("base64") != std::string::npos
                                        ? std::string("Base64")
                                        : std::string("Url3986");
                         });

// The pieces one after another (appended: g++ 12 warns falsely on "literal" + std::string).
std::string Join(std::initializer_list<std::string_view> pieces) {
    // The views are read only during the call, so temporaries such as the result of Answer may
    // stand in the list: they live until the full expression ends.
    std::string joined;
    for (const std::string_view piece : pieces) {
        joined.append(piece);
    }
    return joined;
}

// A saved answer with the given result objects.
std::string Answer(std::string_view results) {
    return Join({"{\"response_code\":0,\"results\":[", results, "]}"});
}

// One input and what its first question must read. The name also becomes the test name, so it is
// kept to letters and digits.
struct TextCase {
    const char* name;
    std::string json;
    std::string question;  // what the first question reads
    std::string right;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TextCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class OpenTdbTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(OpenTdbTextTest, DecodesTheTexts) {
    const TextCase& c = GetParam();
    const ImportResult result = authoring::ParseOpenTdb(c.json);
    ASSERT_FALSE(result.questions.empty());
    EXPECT_EQ(result.questions[0].text, c.question);
    // The correct answer is looked up at index 0, where the parser places it.
    EXPECT_EQ(result.questions[0].answers[0], c.right);
}

// The cases mark where decoding begins and ends. A text with real blanks is plain, so 50%25 and
// 5+5 stay as they are; without blanks, Who+wrote+%22Hamlet%22%3F is a URL form, and its pluses
// turn into blanks. Base64 is accepted without its padding. Bytes that are not UTF-8 become
// U+FFFD, written here as EF BF BD. A tab inside a text turns into a blank, and blanks and
// controls at the ends go, but the no-break spaces between R and S are kept.
INSTANTIATE_TEST_SUITE_P(
    Texts, OpenTdbTextTest,
    testing::Values(
        TextCase{
            "HtmlReferences",
            Answer(
                R"({"type":"multiple","difficulty":"easy","question":"&quot;Caf&eacute;&quot; &amp; Rock&#039;n&#x27;Roll&hellip;","correct_answer":"&lt;b&gt;","incorrect_answers":["a","b","c"]})"),
            "\"Café\" & Rock'n'Roll…", "<b>"},
        TextCase{
            "PercentSignInAPlainText",
            Answer(
                R"({"type":"multiple","difficulty":"easy","question":"What is 50%25 of 10, or 50% of 20?","correct_answer":"5+5","incorrect_answers":["a","b","c"]})"),
            "What is 50%25 of 10, or 50% of 20?", "5+5"},
        TextCase{
            "LegacyUrlFormWithPlusForBlanks",
            Answer(
                R"({"type":"multiple","difficulty":"easy","question":"Who+wrote+%22Hamlet%22%3F","correct_answer":"William+Shakespeare","incorrect_answers":["C%2B%2B","b","c"]})"),
            "Who wrote \"Hamlet\"?", "William Shakespeare"},
        TextCase{
            "UrlEncodedUtf8",
            Answer(
                R"({"type":"multiple","difficulty":"easy","question":"Montr%C3%A9al%3F","correct_answer":"%D0%94%D0%B0","incorrect_answers":["a","b","c"]})"),
            "Montréal?", "Да"},
        TextCase{
            "Base64WithoutPadding",
            Answer(
                R"({"type":"bXVsdGlwbGU=","difficulty":"ZWFzeQ","question":"V2hvPw","correct_answer":"TWU","incorrect_answers":["YQ==","Yg==","Yw=="]})"),
            "Who?", "Me"},
        TextCase{
            "JsonEscapesAndSurrogatePairs",
            Answer(
                R"({"type":"multiple","difficulty":"easy","question":"\u0414\u0430 \ud83d\ude00 \"q\" \/","correct_answer":"tab\there","incorrect_answers":["a","b","c"]})"),
            "Да 😀 \"q\" /", "tab here"},
        TextCase{
            "BrokenUtf8InBase64IsReplaced",
            Answer(
                R"({"type":"bXVsdGlwbGU=","difficulty":"ZWFzeQ==","question":"/w==","correct_answer":"wKE=","incorrect_answers":["YQ==","Yg==","Yw=="]})"),
            "\xEF\xBF\xBD", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        TextCase{
            "BlanksAndControlsAtTheEndsAreDropped",
            Answer(
                R"({"type":"multiple","difficulty":"easy","question":"  Q\u0000 \n","correct_answer":"R&nbsp;&nbsp;S","incorrect_answers":["a","b","c"]})"),
            "Q", "R\xC2\xA0\xC2\xA0S"}),
    [](const testing::TestParamInfo<TextCase>& param) { return std::string(param.param.name); });

// Expects a number of surviving questions as well as the line of each note, because a note does
// not always mean that its question was dropped.
struct SkipCase {
    const char* name;
    std::string json;
    size_t questions;
    std::vector<int32_t> noteLines;
    std::string noteHas;  // a piece of the first note
};

void PrintTo(const SkipCase& c, std::ostream* os) {
    *os << c.name;
}

class OpenTdbSkipTest : public testing::TestWithParam<SkipCase> {};

TEST_P(OpenTdbSkipTest, LeavesOutWhatTheGameCannotTakeAndSaysWhere) {
    const SkipCase& c = GetParam();
    const ImportResult result = authoring::ParseOpenTdb(c.json);
    EXPECT_EQ(result.questions.size(), c.questions);
    EXPECT_EQ(NoteLines(result), c.noteLines);
    // The checks above do not stop the test, so this one must, before notes[0] is read.
    ASSERT_FALSE(result.notes.empty());
    EXPECT_NE(result.notes[0].text.find(c.noteHas), std::string::npos) << result.notes[0].text;
}

// A result the parser takes without a note. Beside a bad one it shows that only the bad one is
// lost.
const std::string kGood =
    R"({"type":"multiple","difficulty":"hard","question":"Q","correct_answer":"R","incorrect_answers":["a","b","c"]})";

INSTANTIATE_TEST_SUITE_P(
    Skips, OpenTdbSkipTest,
    testing::Values(
        SkipCase{
            "Boolean",
            Join(
                {"{\"response_code\":0,\"results\":[\n", kGood, ",\n\n",
                 R"({"type":"boolean","difficulty":"easy","question":"Q","correct_answer":"True","incorrect_answers":["False"]})",
                 "]}"}),
            1,
            {4},
            "верно или неверно"},
        SkipCase{
            "TwoWrongAnswers",
            Answer(
                R"({"type":"multiple","question":"Q","correct_answer":"R","incorrect_answers":["a","b"]})"),
            0,
            {1},
            "неверных ответов 2"},
        SkipCase{
            "WrongAnswersNotAList",
            Answer(
                R"({"type":"multiple","question":"Q","correct_answer":"R","incorrect_answers":"a"})"),
            0,
            {1},
            "incorrect_answers"},
        SkipCase{
            "NoQuestion",
            Answer(Join(
                {"\n",
                 R"({"type":"multiple","correct_answer":"R","incorrect_answers":["a","b","c"]})"})),
            0,
            {2},
            "question"},
        SkipCase{
            "EmptyWrongAnswer",
            Answer(
                R"({"type":"multiple","question":"Q","correct_answer":"R","incorrect_answers":["a"," ","c"]})"),
            0,
            {1},
            "2-го неверного"},
        SkipCase{
            "UnknownType",
            Answer(
                R"({"type":"text","question":"Q","correct_answer":"R","incorrect_answers":["a","b","c"]})"),
            0,
            {1},
            "тип «text»"},
        SkipCase{"NotAnObject", Answer(Join({"\n42,", kGood})), 1, {2}, "не объект"},
        SkipCase{
            "BrokenBase64",
            Answer(
                R"({"type":"bXVsdGlwbGU=","question":"UQ==","correct_answer":"!!!","incorrect_answers":["YQ==","Yg==","Yw=="]})"),
            0,
            {1},
            "base64"},
        SkipCase{
            "UnknownDifficultyKeepsTheQuestion",
            Answer(
                R"({"type":"multiple","difficulty":"insane","question":"Q","correct_answer":"R","incorrect_answers":["a","b","c"]})"),
            1,
            {1},
            "сложность «insane»"},
        SkipCase{"ResponseCode", "{\n\"response_code\":1,\"results\":[]}", 0, {2}, "кодом 1"},
        SkipCase{"NoResults", "{\"answer\":[]}", 0, {1}, "results"},
        SkipCase{"TruncatedFileKeepsNothingOfTheBrokenValue",
                 Join({Answer(kGood), "\n", Answer(kGood).substr(0, 60)}),
                 1,
                 {2},
                 "JSON"},
        SkipCase{"TruncatedEscape", "{\"results\":[{\"question\":\"\\u12", 0, {1}, "\\u"},
        SkipCase{"DeepNesting",
                 std::string(100000, '[') + std::string(100000, ']'),
                 0,
                 {1},
                 "вложенность"},
        SkipCase{"NulByte", std::string("{\"results\":[\0]}", 15), 0, {1}, "NUL"}),
    [](const testing::TestParamInfo<SkipCase>& param) { return std::string(param.param.name); });

// A saved answer is one line of hundreds of results: each note names the result by its place
// among the file's results and by its column, the notes in the order of the file.
TEST(OpenTdbFormatTest, NotesOfAOneLineAnswerNameTheResultAndItsColumn) {
    const std::string good =
        R"({"type":"multiple","difficulty":"easy","question":"Ёж?","correct_answer":"R","incorrect_answers":["a","b","c"]})";
    const std::string boolean =
        R"({"type":"boolean","difficulty":"easy","question":"Q","correct_answer":"True","incorrect_answers":["False"]})";
    // The unknown difficulty earns a note while the question is kept. In a raw string the escape
    // stays six ASCII characters, so size() equals the number of columns it fills, although it
    // decodes to one letter.
    const std::string odd =
        R"({"type":"multiple","difficulty":"odd","question":"Q\u00e9","correct_answer":"R","incorrect_answers":["a","b","c"]})";
    const std::string head = R"({"response_code":0,"results":[)";
    const std::string line = head + good + "," + boolean + "," + odd + "," + boolean + "]}";
    const ImportResult result = authoring::ParseOpenTdb(line + "\n");
    // The good and the odd result survive and the two boolean ones do not; three notes come from
    // the odd one and both boolean ones.
    ASSERT_EQ(result.questions.size(), 2U);
    EXPECT_EQ(result.questions[1].line, 1);
    // Columns count characters: «Ё» and «ж» take two bytes each.
    const auto booleanColumn = static_cast<int32_t>(1 + head.size() + good.size() - 2 + 1);
    const auto oddColumn = static_cast<int32_t>(booleanColumn + boolean.size() + 1);
    EXPECT_EQ(result.questions[1].column, oddColumn);
    ASSERT_EQ(result.notes.size(), 3U) << authoring_test::NoteTexts(result);
    // The place counts all results, skipped ones too: the odd result is the second question kept
    // but the third result, so its note says 3.
    const std::pair<int32_t, const char*> expected[] = {
        {booleanColumn, "(вопрос 2)"},
        {oddColumn, "(вопрос 3)"},
        {static_cast<int32_t>(oddColumn + odd.size() + 1), "(вопрос 4)"},
    };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(result.notes[i].line, 1);
        EXPECT_EQ(result.notes[i].column, expected[i].first) << result.notes[i].text;
        EXPECT_TRUE(result.notes[i].text.ends_with(expected[i].second)) << result.notes[i].text;
    }
}

TEST(OpenTdbFormatTest, TakesSeveralSavedAnswersAndBareResults) {
    const std::string easy =
        R"({"type":"multiple","difficulty":"easy","question":"E","correct_answer":"R","incorrect_answers":["a","b","c"]})";
    const std::string url =
        R"({"type":"multiple","difficulty":"medium","question":"U%20q","correct_answer":"R","incorrect_answers":["a","b","c"]})";
    const std::string b64 =
        R"({"type":"bXVsdGlwbGU=","difficulty":"aGFyZA==","question":"QiBx","correct_answer":"Ug==","incorrect_answers":["YQ==","Yg==","Yw=="]})";
    // Folds text and tier into one string, so that a single comparison checks the decoding, the
    // difficulty and the order of the questions.
    const auto texts = [](const ImportResult& result) {
        std::vector<std::string> all;
        for (const Question& q : result.questions) {
            all.push_back(q.text + "/" + std::to_string(q.tier));
        }
        return all;
    };
    const std::vector<std::string> expected = {"E/1", "U q/2", "B q/3"};
    // The encoding is told for each question on its own.
    for (const std::string& file : {
             // Four shapes must give the same list: an array of whole answers, answers one after
             // another as separate top-level values, an array of bare results, and one answer
             // whose results mix the encodings. The last two fail if the encoding is settled once
             // per answer or per file, since a plain, a URL-encoded and a base64 question then
             // stand side by side.
             Join({"[", Answer(easy), ",", Answer(url), ",", Answer(b64), "]"}),
             Join({Answer(easy), "\n", Answer(url), "\n", Answer(b64), "\n"}),
             Join({"[", easy, ",", url, ",", b64, "]"}),
             Answer(Join({easy, ",", url, ",", b64})),
         }) {
        const ImportResult result = authoring::ParseOpenTdb(file);
        EXPECT_EQ(texts(result), expected) << file;
        EXPECT_TRUE(result.notes.empty()) << file;
    }
    // A single result object is accepted too, with neither an array nor an answer around it.
    EXPECT_EQ(texts(authoring::ParseOpenTdb(easy)), std::vector<std::string>{"E/1"});
}

}  // namespace
