// Imported questions written into the game's base files: new bases, additions to existing
// ones, the encodings, and the texts mended so that the game reads them as they were meant.
#include "bases/BaseImport.h"

#include <gtest/gtest.h>

#include "authoring/AuthorCheck.h"
#include "authoring/FileStem.h"
#include "authoring/TextMending.h"
#include "authoring/TierRead.h"
#include "engine/Cp1251.h"
#include "tests/common/TempFolder.h"

namespace {

using authoring::Question;
using bases::ImportedQuestion;
using testsupport::TempFolder;

// Builds a question as an importer would hand it over. The index right counts from 0, tier from 1,
// and the source line is the same for all, as these tests do not look at it.
Question Make(int32_t tier, std::string text, std::array<std::string, 4> answers, int32_t right) {
    Question q;
    q.tier = tier;
    q.text = std::move(text);
    q.answers = std::move(answers);
    q.right = right;
    q.line = 7;
    return q;
}

// Takes the questions by value and moves them out, so each call consumes its argument.
std::vector<ImportedQuestion> From(std::vector<Question> questions) {
    std::vector<ImportedQuestion> imported;
    for (Question& q : questions) {
        imported.push_back({std::move(q), "source.txt"});
    }
    return imported;
}

// The test literals are UTF-8; this gives the bytes expected on disk for files in Windows-1251.
std::string Cp1251(const std::string& utf8) {
    return m1::EncodeCp1251(utf8);
}

TEST(BaseImportTest, NewBaseGetsThreeFilesAndItsListLineAndChecksClean) {
    TempFolder folder;
    // Without a line end here, the import has to add one before its own line, or both bases would
    // run together.
    folder.Write("list.txt", Cp1251("Старая|old1.txt:old2.txt:old3.txt"));  // no line end
    const auto outcome = bases::ImportQuestions(
        folder.path().string(), "Новая база",
        From({Make(1, "Сколько ног у паука?", {"Восемь", "Шесть", "Десять", "Четыре"}, 0),
              Make(2, "Ближайшая к Солнцу планета?", {"Венера", "Меркурий", "Марс", "Земля"}, 1),
              Make(3, "Столица Австралии?", {"Сидней", "Мельбурн", "Канберра", "Перт"}, 2)}));
    ASSERT_TRUE(outcome.done) << outcome.done.ProblemText();
    EXPECT_TRUE(outcome.newBase);
    EXPECT_EQ(folder.Read("list.txt"),
              Cp1251("Старая|old1.txt:old2.txt:old3.txt\r\n"
                     "Новая база|novaya_baza1.txt:novaya_baza2.txt:novaya_baza3.txt\r\n"));
    // Numbering starts at 1 in each tier's file, whatever the question's place in the import.
    EXPECT_EQ(folder.Read("novaya_baza2.txt"),
              Cp1251("1\r\n1.Ближайшая к Солнцу планета?\r\nВенера\r\n>Меркурий\r\nМарс\r\n"
                     "Земля\r\n\r\n"));

    // The new base's files check clean (the old base's missing files are its own problem).
    authoring::CheckReport report;
    // One index serves all three files, so a question repeated in another tier would show up as a
    // further problem.
    authoring::QuestionIndex seen;
    for (const std::string& path : outcome.tierPaths) {
        authoring::CheckTierFileForAuthor(path, nullptr, seen, report);
    }
    // Nothing but the warning that a tier of one question repeats it.
    ASSERT_EQ(report.problems.size(), 3u);
    for (const authoring::AuthorProblem& problem : report.problems) {
        // rfind with position 0 can match only at the start, which makes it a test for a prefix.
        EXPECT_EQ(problem.text.rfind("вопросов в уровне: 1,", 0), 0u) << problem.text;
    }
    // Read back through the game's reader, to show that the mark for the right answer survives the
    // way to disk.
    const auto third = authoring::ReadPlayableQuestions(outcome.tierPaths[2], 3);
    ASSERT_EQ(third.questions.size(), 1u);
    EXPECT_EQ(third.questions[0].answers[third.questions[0].right], "Канберра");
}

TEST(BaseImportTest, AddsAfterTheExistingQuestionsAndKeepsTheirBytes) {
    TempFolder folder;
    // The count line carries a word after its number, and the import must change only the number.
    const std::string existing = Cp1251(
        "2 вопроса\r\n1.Первый?\r\n>Да\r\nНет\r\nМожет\r\nНикогда\r\n\r\n"
        "2.Второй?\n>Да\nНет\nМожет\nНикогда");  // LF ends, and the spare line is missing
    folder.Write("t1.txt", existing);
    folder.Write("t2.txt", "");
    folder.Write("list.txt", Cp1251("Моя|t1.txt:t2.txt:t3.txt\r\n"));
    const auto outcome = bases::ImportQuestions(
        folder.path().string(), "Моя",
        From({Make(1, "Третий?", {"Да", "Нет", "Может", "Никогда"}, 3),
              Make(1, "Первый?", {"Да", "Нет", "Может", "Никогда"}, 0)}));  // already there
    ASSERT_TRUE(outcome.done) << outcome.done.ProblemText();
    EXPECT_FALSE(outcome.newBase);
    // Two questions were given, but the second repeats one in the file and is left out of the
    // count.
    EXPECT_EQ(outcome.added[0], 1);
    // The old line ends stay mixed. The last answer had no line end, so it gets one and a blank
    // line, and then question 3 follows with CRLF.
    EXPECT_EQ(folder.Read("t1.txt"),
              Cp1251("3 вопроса\r\n1.Первый?\r\n>Да\r\nНет\r\nМожет\r\nНикогда\r\n\r\n"
                     "2.Второй?\n>Да\nНет\nМожет\nНикогда\r\n\r\n"
                     "3.Третий?\r\nДа\r\nНет\r\nМожет\r\n>Никогда\r\n\r\n"));
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0].text, "вопрос пропущен: такой уже есть в базе");
    EXPECT_EQ(folder.Read("list.txt"), Cp1251("Моя|t1.txt:t2.txt:t3.txt\r\n"));  // unchanged
}

TEST(BaseImportTest, TextsOutsideWindows1251AreWrittenInUtf8) {
    TempFolder folder;
    folder.Write("list.txt", Cp1251("Моя|t1.txt:t2.txt:t3.txt\r\n"));
    folder.Write("t1.txt", Cp1251("1\r\n1.Первый?\r\n>Да\r\nНет\r\nМожет\r\nНикогда\r\n\r\n"));
    const auto outcome = bases::ImportQuestions(
        folder.path().string(), "Моя",
        From({Make(1, "Кто написал «Zoë»?", {"Ōta", "Łukasz", "José", "Иван"}, 0),
              Make(2, "Обычный?", {"Да", "Нет", "Может", "Никогда"}, 0)}));
    ASSERT_TRUE(outcome.done) << outcome.done.ProblemText();
    // One file has one encoding: a single letter outside Windows-1251 turns all of t1.txt to
    // UTF-8, old question included.
    EXPECT_TRUE(outcome.convertedToUtf8[0]);
    EXPECT_EQ(folder.Read("t1.txt"),
              "2\r\n1.Первый?\r\n>Да\r\nНет\r\nМожет\r\nНикогда\r\n\r\n"
              "2.Кто написал «Zoë»?\r\n>Ōta\r\nŁukasz\r\nJosé\r\nИван\r\n\r\n");
    // The choice is made for each file apart, so the tier whose texts fit stays in Windows-1251.
    EXPECT_EQ(folder.Read("t2.txt"),
              Cp1251("1\r\n1.Обычный?\r\n>Да\r\nНет\r\nМожет\r\nНикогда\r\n\r\n"));

    // A new base with such a name gets its list line in UTF-8; the other lines stay as they are.
    const auto named =
        bases::ImportQuestions(folder.path().string(), "Ōsaka",
                               From({Make(1, "Город?", {"Да", "Нет", "Может", "Никогда"}, 0)}));
    ASSERT_TRUE(named.done) << named.done.ProblemText();
    // The literal is UTF-8, so the line of «Моя», written above in Windows-1251, is expected
    // converted with the rest of the file.
    EXPECT_EQ(folder.Read("list.txt"),
              "Моя|t1.txt:t2.txt:t3.txt\r\nŌsaka|osaka1.txt:osaka2.txt:osaka3.txt\r\n");
}

// An update rewrites the four answer lines of the question it corrects and nothing else: the
// file's other lines, its line ends and its count stay as they were.
TEST(BaseImportTest, AnUpdateRewritesOnlyTheAnswerLines) {
    TempFolder folder;
    folder.Write("list.txt", "B|t1.txt:t2.txt:t3.txt\r\n");
    const std::string before =
        "2\n1.Old?\n>a\nb\nc\nd\n\n2.Keep?\n>a\nb\nc\nd\nspare";  // LF ends, no last end
    folder.Write("t1.txt", before);
    bases::ImportOptions update;
    update.update = true;
    // "old?" differs in case and is given for tier 2, yet it must find "Old?" in the first tier's
    // file. Index 2 moves the mark to y.
    const auto outcome = bases::ImportQuestions(
        folder.path().string(), "B",
        From({Make(2, "old?", {"w", "x", "y", "z"}, 2), Make(1, "Keep?", {"d", "c", "b", "a"}, 3)}),
        update);
    ASSERT_TRUE(outcome.done) << outcome.done.ProblemText();
    EXPECT_EQ(outcome.updated, (std::array<int32_t, 3>{1, 0, 0}));
    // The right answer is "a" in both, so there is nothing to correct and the file keeps its own
    // order.
    EXPECT_EQ(outcome.skipped, 1);  // the same answers in another order
    // The question keeps its own spelling "Old?", and the end of the file is not completed with a
    // line end as it is when questions are added.
    EXPECT_EQ(folder.Read("t1.txt"), "2\n1.Old?\nw\nx\n>y\nz\n\n2.Keep?\n>a\nb\nc\nd\nspare");
    // An update adds no questions, so it makes no file for a tier that has none.
    EXPECT_FALSE(std::filesystem::exists(folder / "t2.txt"));
}

struct MendCase {
    // Also the name of the test, so it may hold only letters, digits and underscores.
    const char* what;
    Question given;
    bool usable;
    // The text and answers are compared only when usable is true; refused cases leave them empty.
    std::string text;
    std::array<std::string, 4> answers;
    std::vector<std::string> changes;  // fragments, in order
};

class MendTest : public testing::TestWithParam<MendCase> {};

TEST_P(MendTest, MakesTheTextSafeForTheGameOrRefusesIt) {
    // A copy, because MendForTierFile changes the question in place and the parameter is const.
    Question q = GetParam().given;
    std::vector<std::string> changes;
    EXPECT_EQ(authoring::MendForTierFile(q, changes), GetParam().usable);
    // Fatal, so that changes and the expected fragments can be walked with one index.
    ASSERT_EQ(changes.size(), GetParam().changes.size());
    for (size_t i = 0; i < changes.size(); ++i) {
        EXPECT_NE(changes[i].find(GetParam().changes[i]), std::string::npos) << changes[i];
    }
    if (GetParam().usable) {
        EXPECT_EQ(q.text, GetParam().text);
        EXPECT_EQ(q.answers, GetParam().answers);
    }
}

// Each character of a line break becomes a blank, so "\r\n" leaves two between «два» and «три»,
// while blanks at the ends go without a message. An answer that needs its start guarded gets a
// no-break space in front. Answers are the same when they differ only in case or outer blanks:
// «Байкал» and «БАЙКАЛ » are refused. Messages count answers from 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, MendTest,
    testing::Values(MendCase{"clean",
                             Make(1, "Вопрос?", {"А", "Б", "В", "Г"}, 0),
                             true,
                             "Вопрос?",
                             {"А", "Б", "В", "Г"},
                             {}},
                    MendCase{"bars_and_breaks",
                             Make(1, " Один|два\r\nтри ", {"А|Б", "Б", "В", "Г"}, 0),
                             true,
                             "Один¦два  три",
                             {"А¦Б", "Б", "В", "Г"},
                             {"перевод строки", "«|» в тексте вопроса", "ответ 1: «|»"}},
                    MendCase{"number_and_mark",
                             Make(1, "Сколько?", {"3. Три", "> Больше", "2.5 км", "Г"}, 0),
                             true,
                             "Сколько?",
                             {"3. Три", "\u00A0> Больше", "\u00A02.5 км", "Г"},
                             {"ответ 2 «> Больше»", "ответ 3 «2.5 км»"}},
                    MendCase{"empty_answer",
                             Make(1, "Вопрос?", {"А", "  ", "В", "Г"}, 0),
                             false,
                             "",
                             {},
                             {"ответ 2 пуст"}},
                    MendCase{"identical_answers",
                             Make(1, "Озеро?", {"Байкал", "Ладога", "БАЙКАЛ ", "Онега"}, 0),
                             false,
                             "",
                             {},
                             {"вопрос пропущен: ответы 1 и 3 одинаковы («Байкал»)"}},
                    MendCase{"empty_text",
                             Make(1, "\n", {"А", "Б", "В", "Г"}, 0),
                             false,
                             "",
                             {},
                             {"перевод строки", "нет текста"}}),
    [](const testing::TestParamInfo<MendCase>& param) { return std::string(param.param.what); });

TEST(BaseImportTest, RefusesAFileWhoseCountLineIsNotACount) {
    TempFolder folder;
    folder.Write("list.txt", "B|t1.txt:t2.txt:t3.txt\r\n");
    // The question itself is well formed, so the count line is the one reason to refuse the file.
    const std::string broken = "questions\r\n1.A?\r\n>a\r\nb\r\nc\r\nd\r\n\r\n";
    folder.Write("t1.txt", broken);
    const auto outcome = bases::ImportQuestions(folder.path().string(), "B",
                                                From({Make(1, "Новый?", {"А", "Б", "В", "Г"}, 0)}));
    EXPECT_FALSE(outcome.done);
    EXPECT_NE(outcome.done.ProblemText().find("t1.txt:1: первая строка не число вопросов"),
              std::string::npos);
    // A refusal leaves the disk as it was: the old file keeps its bytes and no new tier file
    // appears.
    EXPECT_EQ(folder.Read("t1.txt"), broken);
    EXPECT_FALSE(std::filesystem::exists(folder / "t2.txt"));
}

TEST(BaseImportTest, ANewBaseNeverTakesFilesThatAreThere) {
    TempFolder folder;
    // Only the second of the three names is taken, but the tiers share one stem, so all three move
    // on to another.
    folder.Write("istoriya2.txt", "someone's file");
    const auto outcome = bases::ImportQuestions(folder.path().string(), "История",
                                                From({Make(1, "Год?", {"А", "Б", "В", "Г"}, 0)}));
    ASSERT_TRUE(outcome.done) << outcome.done.ProblemText();
    EXPECT_EQ(folder.Read("istoriya2.txt"), "someone's file");
    // The stem becomes istoriya_2, and the tier digit follows it: istoriya_21 is tier 1, not
    // number 21. The list did not exist and is made by the import.
    EXPECT_EQ(folder.Read("list.txt"),
              Cp1251("История|istoriya_21.txt:istoriya_22.txt:istoriya_23.txt\r\n"));
    EXPECT_EQ(folder.Read("istoriya_22.txt"), "");  // a tier still to be filled
}

TEST(BaseImportTest, RefusesNamesThatWouldBreakTheList) {
    TempFolder folder;
    // A bar divides the name from the files in a list line and a line break ends the line, so
    // either would change how the list is read. Names that are empty or blank are refused too.
    for (const char* name : {"", "  ", "a|b", "a\nb"}) {
        const auto outcome = bases::ImportQuestions(
            folder.path().string(), name, From({Make(1, "Год?", {"А", "Б", "В", "Г"}, 0)}));
        EXPECT_FALSE(outcome.done) << name;
    }
    // The refusal comes before anything is written, so not even an empty list is left behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "list.txt"));
}

// New numbers start after the count and after any number in use, so a question that is there
// (even one the count leaves out) is never shadowed; past 32767 nothing is written.
TEST(BaseImportTest, NumbersNoQuestionTwiceAndStopsAtTheLargestCount) {
    TempFolder folder;
    folder.Write("list.txt", "B|t1.txt:t2.txt:t3.txt\r\n");
    const std::string block = "\r\n>a\r\nb\r\nc\r\nd\r\n\r\n";
    // The count says 1, but number 5 is in use beyond it. The next number follows the larger of
    // the two, so the new question is 6.
    folder.Write("t1.txt", "1\r\n1.A?" + block + "5.E?" + block);
    const auto outcome = bases::ImportQuestions(folder.path().string(), "B",
                                                From({Make(1, "Новый?", {"А", "Б", "В", "Г"}, 0)}));
    ASSERT_TRUE(outcome.done) << outcome.done.ProblemText();
    // The count rises to 6, the highest number, and not to 3, the number of questions in the file.
    EXPECT_EQ(folder.Read("t1.txt"), "6\r\n1.A?" + block + "5.E?" + block +
                                         Cp1251("6.Новый?\r\n>А\r\nБ\r\nВ\r\nГ\r\n\r\n"));

    // The count and the highest number are both at the limit, so one more question would need
    // 32768.
    const std::string full = "32767\r\n32767.Z?" + block;
    folder.Write("t2.txt", full);
    const auto refused = bases::ImportQuestions(
        folder.path().string(), "B", From({Make(2, "Лишний?", {"А", "Б", "В", "Г"}, 0)}));
    EXPECT_FALSE(refused.done);
    EXPECT_NE(refused.done.ProblemText().find("больше 32767"), std::string::npos);
    EXPECT_EQ(folder.Read("t2.txt"), full);
}

TEST(FileStemTest, NamesInLatinLetters) {
    // Cyrillic is spelled out by sound, as with щ to shch and ё to yo, while Latin letters lose
    // their marks and Æ becomes ae. A run of other characters gives a single underscore, so " — "
    // adds one and not three. A name that leaves nothing falls back to "base", which keeps the
    // stem from being empty.
    const std::pair<const char*, const char*> cases[] = {
        {"История", "istoriya"},
        {"Из таблицы", "iz_tablitsy"},
        {"Щука и Ёж", "shchuka_i_yozh"},
        {"Ōsaka и Zoë, Łódź — Ærø", "osaka_i_zoe_lodz_aero"},
        {"★★★", "base"},
        {"", "base"},
    };
    for (const auto& [name, stem] : cases) {
        EXPECT_EQ(authoring::FileStem(name), stem) << name;
    }
}

}  // namespace
