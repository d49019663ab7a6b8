// brivlo-base run as an author runs it: its output lines, its exit status and its files.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <filesystem>
#include <string>

#include "authoring/BaseList.h"
#include "authoring/TierRead.h"
#include "engine/BaseCheck.h"
#include "engine/TextEncoding.h"
#include "tests/common/TempFolder.h"

namespace {

// Starts brivlo-base as a separate process for each run and holds its status, printed lines and
// files against what an author should get. Tool does the running and fills a ToolRun, whose status
// stays -1 when the process did not end normally, a value none of the tests expects. The check
// tests read fixtures or the shipped bases. Import and export tests may chain several runs over
// one TempFolder, where the files of one run feed the next, so the order of runs within a test
// matters. ReadPlayableQuestions reads tier files back, so that questions are compared rather than
// bytes.
struct ToolRun {
    int status = -1;
    QString out;
    QString err;
};

// Runs the tool to its end and collects both streams as UTF-8. A process that cannot start,
// crashes or takes longer than two minutes gives status -1 with empty texts, so the caller's
// status check fails. With folder given the tool starts there, and paths it takes as relative
// begin from it; otherwise it inherits the test's working folder.
ToolRun Tool(const QStringList& args, const QString& folder = QString()) {
    QProcess tool;
    if (!folder.isEmpty()) {
        tool.setWorkingDirectory(folder);
    }
    tool.start(QStringLiteral(BRIVLO_BASE_TOOL), args);
    ToolRun run;
    // exitCode means something after a normal exit only, so a crash is sorted out before it is
    // read. On a timeout the QProcess destructor kills the tool as this returns.
    if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit) {
        return run;
    }
    run.status = tool.exitCode();
    run.out = QString::fromUtf8(tool.readAllStandardOutput());
    run.err = QString::fromUtf8(tool.readAllStandardError());
    return run;
}

QString Fixture(const QString& name) {
    return QStringLiteral(BRIVLO_TEST_DATA_DIR "/authorcheck/") + name;
}

// The shipped folder as a whole: every tier file, and its bases compared with each other for
// questions that ask the same thing.
TEST(BaseToolCheckTest, TheShippedBasesCheckClean) {
    const ToolRun run = Tool({QStringLiteral("check")}, QStringLiteral(BRIVLO_SOURCE_DIR));
    EXPECT_EQ(run.status, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral(": error: "))) << run.out.toStdString();
    // The tail alone is matched, so the bases may gain files and questions without an edit here,
    // while a single warning still fails the test.
    EXPECT_TRUE(run.out.endsWith(QStringLiteral(". Ошибок: 0, предупреждений: 0.\n")))
        << run.out.toStdString();
}

struct CheckCase {
    const char* what;
    QStringList args;  // after "check"
    int status;
    QStringList lines;  // whole lines the output must hold
};

class BaseToolStatusTest : public testing::TestWithParam<CheckCase> {};

TEST_P(BaseToolStatusTest, PrintsCompilerStyleLinesAndExitsWithTheStatus) {
    QStringList args{QStringLiteral("check")};
    args << GetParam().args;
    const ToolRun run = Tool(args);
    EXPECT_EQ(run.status, GetParam().status) << run.out.toStdString() << run.err.toStdString();
    const QStringList printed = run.out.split(QLatin1Char('\n'));
    for (const QString& line : GetParam().lines) {
        EXPECT_TRUE(printed.contains(line)) << line.toStdString() << "\n---\n"
                                            << run.out.toStdString();
    }
}

// The statuses fall in three groups: 0 for a clean file or one with warnings, 1 when an error is
// found in the questions or the list, 2 when the check cannot be done as asked, for a path that is
// not there, a folder without a list, or an unknown option or format.
INSTANTIATE_TEST_SUITE_P(
    Cases, BaseToolStatusTest,
    testing::Values(
        CheckCase{"clean",
                  {Fixture(QStringLiteral("clean.txt"))},
                  0,
                  {QStringLiteral("Проверено файлов: 1, вопросов: 5. Ошибок: 0, "
                                  "предупреждений: 0.")}},
        CheckCase{"warnings_only", {Fixture(QStringLiteral("clean_utf8_bom.txt"))}, 0, {}},
        CheckCase{"errors",
                  {Fixture(QStringLiteral("marks.txt"))},
                  1,
                  {Fixture(QStringLiteral("marks.txt")) +
                       QStringLiteral(":2: error: вопрос 1: ни один ответ не отмечен «>» — "
                                      "верным будет первый"),
                   Fixture(QStringLiteral("marks.txt")) +
                       QStringLiteral(":16: error: второй ответ к вопросу 3 пуст — игра покажет "
                                      "пустую кнопку, как у убранного ответа")}},
        CheckCase{"list_folder",
                  {Fixture(QStringLiteral("list"))},
                  1,
                  {Fixture(QStringLiteral("list")) +
                   QStringLiteral("/list.txt:3: error: нет «|»: строка должна быть "
                                  "«Название|файл1:файл2:файл3»")}},
        CheckCase{"similar_questions_of_two_bases",
                  {Fixture(QStringLiteral("similar"))},
                  0,
                  {Fixture(QStringLiteral("similar/v1.txt")) +
                       QStringLiteral(":2: warning: похоже на вопрос ") +
                       Fixture(QStringLiteral("similar/p1.txt")) +
                       QStringLiteral(":2 — здесь назван его верный ответ «Христофор Колумб», "
                                      "общие слова: «Америки»"),
                   QStringLiteral("Проверено файлов: 7, вопросов: 6. Ошибок: 0, "
                                  "предупреждений: 8.")}},  // six tiers of one question
        CheckCase{"unreadable_path", {Fixture(QStringLiteral("no-such-file.txt"))}, 2, {}},
        CheckCase{"folder_without_list", {QStringLiteral(BRIVLO_TEST_DATA_DIR)}, 2, {}},
        CheckCase{"bad_option", {QStringLiteral("--colour")}, 2, {}},
        CheckCase{"bad_format", {QStringLiteral("--format=xml")}, 2, {}}),
    [](const testing::TestParamInfo<CheckCase>& param) { return std::string(param.param.what); });

// Runs the same file both ways and rebuilds the text lines from the JSON, so the two outputs are
// tied to each other rather than to a third copy of the messages.
TEST(BaseToolCheckTest, JsonGivesTheSameProblems) {
    const QString file = Fixture(QStringLiteral("marks.txt"));
    const ToolRun text = Tool({QStringLiteral("check"), file});
    const ToolRun json = Tool({QStringLiteral("check"), QStringLiteral("--format=json"), file});
    EXPECT_EQ(json.status, 1);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json.out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.out.toStdString();
    ASSERT_TRUE(document.isArray());
    QStringList asLines;
    for (const QJsonValue& value : document.array()) {
        const QJsonObject problem = value.toObject();
        // A key that is missing or misspelt gives an empty string or 0 here, and so shows up in
        // the comparison.
        asLines << problem[QStringLiteral("file")].toString() + QLatin1Char(':') +
                       QString::number(problem[QStringLiteral("line")].toInt()) +
                       QStringLiteral(": ") + problem[QStringLiteral("severity")].toString() +
                       QStringLiteral(": ") + problem[QStringLiteral("text")].toString();
    }
    QStringList textLines = text.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    textLines.removeLast();  // the summary
    EXPECT_EQ(asLines, textLines);
    EXPECT_EQ(asLines.size(), 4);
}

TEST(BaseToolHelpTest, EveryCommandHasRussianHelp) {
    for (const char* command : {"check", "import", "export"}) {
        const ToolRun run = Tool({QString::fromLatin1(command), QStringLiteral("--help")});
        EXPECT_EQ(run.status, 0) << command;
        EXPECT_TRUE(run.out.startsWith(QStringLiteral("brivlo-base ") + QLatin1String(command)))
            << run.out.toStdString();
    }
    const ToolRun program = Tool({QStringLiteral("--help")});
    EXPECT_EQ(program.status, 0);
    EXPECT_TRUE(program.out.contains(QStringLiteral("инструменты автора баз вопросов")));
    EXPECT_EQ(Tool({}).status, 2);
    EXPECT_EQ(Tool({QStringLiteral("frobnicate")}).status, 2);
}

QString Source(const QString& name) {
    return QStringLiteral(BRIVLO_TEST_DATA_DIR "/authoring/") + name;
}

QString Path(const testsupport::TempFolder& folder) {
    return QString::fromStdString(folder.path().string());
}

struct ImportCase {
    const char* format;
    // One inner list is one run of the tool, and the runs follow each other into one base. A
    // format with no tiers of its own needs a run for each tier.
    std::vector<QStringList> imports;  // the files and options of each import
};

class BaseToolImportTest : public testing::TestWithParam<ImportCase> {};

// Each format builds a whole base (three tiers) that the game's check before play passes and
// that brivlo-base checks clean.
TEST_P(BaseToolImportTest, BuildsABaseTheGamePlays) {
    testsupport::TempFolder folder;
    const QString format = QString::fromLatin1(GetParam().format);
    for (const QStringList& files : GetParam().imports) {
        QStringList args{QStringLiteral("import"), format};
        args << files << QStringLiteral("--name") << QStringLiteral("Импорт")
             << QStringLiteral("--into") << Path(folder);
        const ToolRun run = Tool(args);
        // Until its last import fills the last tier, a base built tier by tier has empty tiers,
        // an error as in check.
        const bool last = &files == &GetParam().imports.back();
        // The comparison of addresses behind last works because files is a reference into the very
        // vector that back() looks at; a copy in the loop would not match. Aiken's three runs
        // expect 1, 1 and 0, the single run of the other formats expects 0.
        ASSERT_EQ(run.status, last ? 0 : 1) << run.out.toStdString() << run.err.toStdString();
        // The two counts are equal only if each error line is the one about an empty file, so
        // another error cannot hide behind the expected status 1.
        EXPECT_EQ(run.out.count(QStringLiteral(": error: ")),
                  run.out.count(QStringLiteral(": error: файл пуст")))
            << run.out.toStdString();
    }
    const ToolRun check = Tool({QStringLiteral("check"), Path(folder)});
    EXPECT_EQ(check.status, 0) << check.out.toStdString();
    EXPECT_TRUE(check.out.contains(QStringLiteral("Ошибок: 0, предупреждений: ")))
        << check.out.toStdString();
    // The samples are small: a tier of fewer than five questions is the one warning allowed.
    for (const QString& line : check.out.split(QLatin1Char('\n'))) {
        EXPECT_TRUE(!line.contains(QStringLiteral(": warning: ")) ||
                    line.contains(QStringLiteral(": warning: вопросов в уровне: ")))
            << line.toStdString();
    }
    // One line, although the Aiken case imports three times: a repeated name must extend its base
    // and not list it again. The name's six letters take six bytes, so the list is in a one-byte
    // encoding and not in UTF-8, where they would take twelve.
    EXPECT_EQ(folder.Read("list.txt"),
              "\xC8\xEC\xEF\xEE\xF0\xF2|import1.txt:import2.txt:import3.txt\r\n");
    for (int tier = 1; tier <= 3; ++tier) {
        const std::string file = folder / ("import" + std::to_string(tier) + ".txt");
        EXPECT_TRUE(m1::CheckTierFile(file).empty()) << file;
        EXPECT_GE(authoring::ReadPlayableQuestions(file, tier).questions.size(), 2u) << file;
    }
}

// GIFT gets by with one run although it passes --tier=2: three filled tiers are expected, so some
// of its questions must carry a tier themselves and the option cannot override them. CSV passes
// two files to one run, and opentdb passes no tier.
INSTANTIATE_TEST_SUITE_P(
    Formats, BaseToolImportTest,
    testing::Values(
        ImportCase{"aiken",
                   {{Source(QStringLiteral("aiken_sample.txt")), QStringLiteral("--tier=1")},
                    {Source(QStringLiteral("aiken_cp1251_crlf.txt")), QStringLiteral("--tier=2")},
                    {Source(QStringLiteral("aiken_tier3.txt")), QStringLiteral("--tier=3")}}},
        ImportCase{"gift",
                   {{Source(QStringLiteral("gift_sample.gift")), QStringLiteral("--tier=2")}}},
        ImportCase{"csv",
                   {{Source(QStringLiteral("csv_sample_utf8.csv")),
                     Source(QStringLiteral("csv_sample_cp1251_semicolon.csv"))}}},
        ImportCase{"opentdb", {{Source(QStringLiteral("opentdb_sample.json"))}}}),
    [](const testing::TestParamInfo<ImportCase>& param) {
        return std::string(param.param.format);
    });

TEST(BaseToolImportTest, WithoutATierAFormatWithoutTiersIsRefusedAndNothingIsWritten) {
    testsupport::TempFolder folder;
    const ToolRun run = Tool({QStringLiteral("import"), QStringLiteral("aiken"),
                              Source(QStringLiteral("aiken_sample.txt")), QStringLiteral("--name"),
                              QStringLiteral("Б"), QStringLiteral("--into"), Path(folder)});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// A UTF-8 source with a stray byte: the question keeps its Cyrillic, the byte shows as U+FFFD,
// the author is told where, and the tier file is in one encoding that the game reads whole.
TEST(BaseToolImportTest, AStrayByteIsReplacedWhereItStandsAndTheTierFileIsWhole) {
    testsupport::TempFolder folder;
    const QString source = Source(QStringLiteral("decoding/aiken_invalid_byte.txt"));
    const ToolRun run = Tool({QStringLiteral("import"), QStringLiteral("aiken"), source,
                              QStringLiteral("--tier=1"), QStringLiteral("--name"),
                              QStringLiteral("Импорт"), QStringLiteral("--into"), Path(folder)});
    // Status 1: the questions are written, but tiers 2 and 3 are still empty.
    ASSERT_EQ(run.status, 1) << run.out.toStdString() << run.err.toStdString();
    // 8:14 is line and column, counted in characters: «Где озеро Бай» is 13 long and the bad byte
    // comes 14th. Counted in bytes it would be 25, as each of the 11 Cyrillic letters takes two.
    EXPECT_TRUE(run.out.split(QLatin1Char('\n'))
                    .contains(source + QStringLiteral(":8:14: warning: байт не в UTF-8 заменён "
                                                      "знаком «\uFFFD»")))
        << run.out.toStdString();
    const std::string tier = folder.Read("import1.txt");
    EXPECT_TRUE(m1::IsValidUtf8(tier)) << tier;
    // The tier file numbers the question, marks the right answer with > in front and ends its
    // lines with CR LF. The replaced byte stands inside the word, and the letters next to it must
    // not be lost.
    EXPECT_NE(tier.find("2.Где озеро Бай\uFFFDкал?\r\n>В Сибири\r\n"), std::string::npos) << tier;
}

// A saved answer of the trivia API is one line: every note, the reader's and the import's, names
// the result by its column and its place among the results.
TEST(BaseToolImportTest, NotesOfAOneLineSourceGiveTheirColumns) {
    testsupport::TempFolder folder;
    // Builds one result of the saved answer. Only the first wrong answer varies, b and c are
    // fixed, and the texts go in unescaped, so they must hold no quote or backslash.
    const auto result = [](const std::string& question, const std::string& right,
                           const std::string& wrong, const std::string& type = "multiple") {
        return R"({"type":")" + type + R"(","difficulty":"easy","question":")" + question +
               R"(","correct_answer":")" + right + R"(","incorrect_answers":[")" + wrong +
               R"(","b","c"]})";
    };
    // Results 0 and 2 are good. Result 1 is a true-or-false question, 3 repeats 0, and 4 has a
    // wrong answer that differs from the right one in case alone, so three notes are expected and
    // two questions stay.
    const std::vector<std::string> results = {
        result("Q1", "R", "a"), result("Q2", "True", "a", "boolean"), result("Q3", "R", "a"),
        result("Q1", "R", "a"), result("Q5", "Байкал", "БАЙКАЛ")};
    std::string line = R"({"response_code":0,"results":[)";
    std::vector<int> columns;
    for (const std::string& one : results) {
        // Taken before the result is added, so it is the 1-based column of its opening brace: the
        // head of the line is 30 characters long, so the first result is at 31. size() counts
        // bytes, which equals characters here because the Cyrillic stands in the last result,
        // after the last column is taken.
        columns.push_back(static_cast<int>(line.size()) + 1);
        line += one + (columns.size() < results.size() ? "," : "]}\n");
    }
    folder.Write("answer.json", line);
    const QString source = QString::fromStdString(folder / "answer.json");
    const ToolRun run =
        Tool({QStringLiteral("import"), QStringLiteral("opentdb"), source, QStringLiteral("--name"),
              QStringLiteral("Импорт"), QStringLiteral("--into"), Path(folder)});
    // Status 1: the questions are written, but tiers 2 and 3 are still empty.
    ASSERT_EQ(run.status, 1) << run.out.toStdString() << run.err.toStdString();
    const QStringList printed = run.out.split(QLatin1Char('\n'));
    const auto at = [&](size_t index) {
        return source + QStringLiteral(":1:%1: warning: ").arg(columns[index]);
    };
    for (const QString& expected :
         {at(1) + QStringLiteral("вопрос «верно или неверно» пропущен: в игре у вопроса четыре "
                                 "ответа (вопрос 2)"),
          at(3) + QStringLiteral("вопрос пропущен: такой уже есть в базе"),
          at(4) + QStringLiteral("вопрос пропущен: ответы 1 и 2 одинаковы («Байкал») — в игре их "
                                 "не отличить")}) {
        EXPECT_TRUE(printed.contains(expected)) << expected.toStdString() << "\n---\n"
                                                << run.out.toStdString();
    }
    // Five results less the three skipped; all are marked easy, which puts them in tier 1.
    EXPECT_EQ(authoring::ReadPlayableQuestions(folder / "import1.txt", 1).questions.size(), 2u);
}

// A source the import cannot read as it stands is refused as a whole: its error line, status 1
// and no file, rather than the rows it could read.
TEST(BaseToolImportTest, AnUnclosedQuoteIsAnErrorAndNothingIsWritten) {
    testsupport::TempFolder folder;
    folder.Write(
        "quotes.csv",
        "1;Первый?;a;b;c;d\n2;\"Второй?;a;b;c;d\n3;Третий?;a;b;c;d\n1;Четвёртый?;a;b;c;d\n");
    const ToolRun run =
        Tool({QStringLiteral("import"), QStringLiteral("csv"),
              QString::fromStdString(folder / "quotes.csv"), QStringLiteral("--name"),
              QStringLiteral("Б"), QStringLiteral("--into"), Path(folder) + QStringLiteral("/base"),
              QStringLiteral("--create")});
    EXPECT_EQ(run.status, 1) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(QString::fromStdString(folder / "quotes.csv") +
                                   QStringLiteral(":2: error: ")))
        << run.out.toStdString();
    // With --create given, a folder made before the source was read through would be left here.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "base"));
}

// The options for the files people have: a GIFT bank of five answers a question, a spreadsheet
// of numbered answers, Excel's semicolons.
TEST(BaseToolImportTest, FourColumnsAndSeparatorOptions) {
    testsupport::TempFolder folder;
    const QString into = Path(folder) + QStringLiteral("/base");
    // Adds the options the imports below share. Both runs write to one base, so the second adds to
    // the first one's questions, and --create has to accept a folder that is there by then.
    const auto import = [&](const QStringList& args) {
        return Tool(QStringList{QStringLiteral("import")}
                    << args << QStringLiteral("--name") << QStringLiteral("Таблица")
                    << QStringLiteral("--into") << into << QStringLiteral("--create")
                    << QStringLiteral("--tier=1"));
    };
    const ToolRun five =
        import({QStringLiteral("gift"), Source(QStringLiteral("gift_moodle_five.gift")),
                QStringLiteral("--four")});
    // Status 1 on each import: tiers 2 and 3 stay empty.
    EXPECT_EQ(five.status, 1) << five.out.toStdString() << five.err.toStdString();
    EXPECT_TRUE(five.out.contains(QStringLiteral("уровень 1 — 5 ("))) << five.out.toStdString();

    // The right answer is given in the last column, once as a number and once as a letter: 3 is
    // the third answer, в, and Г the fourth, з. The heading row is not a question and must be left
    // out.
    folder.Write("table.csv",
                 "Что;Раз;Два;Три;Четыре;Какой\nПервый?;а;б;в;г;3\nВторой?;д;е;ж;з;Г\n");
    const QString table = QString::fromStdString(folder / "table.csv");
    const ToolRun named = import(
        {QStringLiteral("csv"), table, QStringLiteral("--columns=question,a1,a2,a3,a4,right")});
    EXPECT_EQ(named.status, 1) << named.out.toStdString() << named.err.toStdString();
    // 2 and not 7: the summary counts what this run added, while the tier file already has five
    // questions from the GIFT run.
    EXPECT_TRUE(named.out.contains(QStringLiteral("уровень 1 — 2 ("))) << named.out.toStdString();
    const auto played = authoring::ReadPlayableQuestions(folder / "base/tablitsa1.txt", 1);
    // Five from GIFT, then two from the table, added at the end. It is an ASSERT because indexes 5
    // and 6 are read next.
    ASSERT_EQ(played.questions.size(), 7u);
    EXPECT_EQ(played.questions[5].answers[static_cast<size_t>(played.questions[5].right)], "в");
    EXPECT_EQ(played.questions[6].answers[static_cast<size_t>(played.questions[6].right)], "з");

    const ToolRun semicolons = Tool({QStringLiteral("export"), QStringLiteral("csv"),
                                     QStringLiteral("--name"), QStringLiteral("Таблица"),
                                     QStringLiteral("--from"), into, QStringLiteral("--sep=;")});
    EXPECT_EQ(semicolons.status, 0) << semicolons.err.toStdString();
    // (QString::fromUtf8 drops the byte order mark the file starts with.)
    EXPECT_TRUE(
        semicolons.out.startsWith(QStringLiteral("Уровень;Вопрос;Верный ответ;Неверный ответ 1;")))
        << semicolons.out.toStdString();
    // The export writes the right answer first and the rest in their old order: а, б, в, г with в
    // right becomes в, а, б, г.
    EXPECT_TRUE(semicolons.out.contains(QStringLiteral("\r\n1;Первый?;в;а;б;г\r\n")))
        << semicolons.out.toStdString();

    // Each command is wrong in one way: a column list that stops after the first answer, --four
    // for Aiken, a colon as separator, and a separator for GIFT.
    for (const QStringList& bad :
         {QStringList{QStringLiteral("import"), QStringLiteral("csv"), table,
                      QStringLiteral("--columns=question,a1"), QStringLiteral("--name=Б"),
                      QStringLiteral("--tier=1")},
          QStringList{QStringLiteral("import"), QStringLiteral("aiken"), table,
                      QStringLiteral("--four"), QStringLiteral("--name=Б"),
                      QStringLiteral("--tier=1")},
          QStringList{QStringLiteral("export"), QStringLiteral("csv"), QStringLiteral("--name=Б"),
                      QStringLiteral("--sep=:")},
          QStringList{QStringLiteral("export"), QStringLiteral("gift"), QStringLiteral("--name=Б"),
                      QStringLiteral("--sep=;")}}) {
        // These commands name no folder, so they run inside the test's folder, where a relative
        // default cannot reach the source tree.
        const ToolRun run = Tool(bad, Path(folder));
        EXPECT_EQ(run.status, 2) << bad.join(QLatin1Char(' ')).toStdString() << '\n'
                                 << run.err.toStdString();
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "base/b1.txt"));
}

struct RoundTrip {
    const char* format;
    QStringList exportOptions;
    // Also tells the test how much comes back: empty means a whole base and status 0, anything
    // else a single tier and status 1.
    QStringList importOptions;
    const char* name = nullptr;  // of the case, when not the format's
};

class BaseToolRoundTripTest : public testing::TestWithParam<RoundTrip> {};

// A base exported and imported again under another name has the same questions in the same
// tiers and order.
TEST_P(BaseToolRoundTripTest, ImportOfTheExportGivesTheSameQuestions) {
    testsupport::TempFolder folder;
    const ToolRun made =
        Tool({QStringLiteral("import"), QStringLiteral("csv"),
              Source(QStringLiteral("csv_sample_utf8.csv")), QStringLiteral("--name"),
              QStringLiteral("Исходная"), QStringLiteral("--into"), Path(folder)});
    ASSERT_EQ(made.status, 0) << made.out.toStdString();
    const QString format = QString::fromLatin1(GetParam().format);
    const QString exported = Path(folder) + QStringLiteral("/export.") + format;
    QStringList exportArgs{QStringLiteral("export"), format,
                           QStringLiteral("--name"), QStringLiteral("Исходная"),
                           QStringLiteral("--from"), Path(folder),
                           QStringLiteral("-o"),     exported};
    const ToolRun out = Tool(exportArgs << GetParam().exportOptions);
    ASSERT_EQ(out.status, 0) << out.err.toStdString();
    // The copy goes into the same folder as the original, so the import's check for repeated
    // questions has to look within one base: a search through the whole folder would refuse the
    // copy's questions.
    QStringList importArgs{QStringLiteral("import"),
                           format,
                           exported,
                           QStringLiteral("--name"),
                           QStringLiteral("Копия"),
                           QStringLiteral("--into"),
                           Path(folder)};
    const ToolRun back = Tool(importArgs << GetParam().importOptions);
    // An import of one tier leaves the other two empty, an error of the closing check.
    ASSERT_EQ(back.status, GetParam().importOptions.isEmpty() ? 0 : 1)
        << back.out.toStdString() << back.err.toStdString();

    // Counts the compared questions, so that tiers which read as empty on both sides do not pass.
    // In the Aiken case tier 1 alone must supply the five.
    int compared = 0;
    for (int tier = 1; tier <= 3; ++tier) {
        const auto original = authoring::ReadPlayableQuestions(
            folder / ("iskhodnaya" + std::to_string(tier) + ".txt"), tier);
        const auto copy = authoring::ReadPlayableQuestions(
            folder / ("kopiya" + std::to_string(tier) + ".txt"), tier);
        if (GetParam().importOptions.isEmpty() || tier == 1) {
            ASSERT_EQ(copy.questions.size(), original.questions.size()) << tier;
            for (size_t i = 0; i < copy.questions.size(); ++i) {
                EXPECT_TRUE(authoring::SameQuestion(copy.questions[i], original.questions[i]))
                    << copy.questions[i].text;
                ++compared;
            }
        }
    }
    EXPECT_GE(compared, 5);
}

// Two cases use csv, and GoogleTest wants distinct names, so the second has its own. Its import
// gets no --sep, so the import has to recognise the semicolons by itself.
INSTANTIATE_TEST_SUITE_P(
    Formats, BaseToolRoundTripTest,
    testing::Values(RoundTrip{"csv", {}, {}},
                    RoundTrip{"csv", {QStringLiteral("--sep=;")}, {}, "csv_semicolons"},
                    RoundTrip{"gift", {}, {}},
                    RoundTrip{"aiken", {QStringLiteral("--tier=1")}, {QStringLiteral("--tier=1")}}),
    [](const testing::TestParamInfo<RoundTrip>& param) {
        return std::string(param.param.name ? param.param.name : param.param.format);
    });

// Every question of every shipped base comes back from its export in each format: exported
// from the shipped folder, imported into a folder of its own, read again as the game plays it.
TEST(BaseToolRoundTripTest, EveryShippedBaseComesBackWhole) {
    const std::string shipped = BRIVLO_SOURCE_DIR "/base";
    const authoring::BaseListFile list = authoring::ReadBaseList(shipped + "/list.txt");
    ASSERT_TRUE(list.opened);
    ASSERT_GE(list.entries.size(), 7u);
    for (const char* formatName : {"csv", "gift", "aiken"}) {
        const QString format = QString::fromLatin1(formatName);
        const bool oneTierAFile = format == QStringLiteral("aiken");
        for (const authoring::BaseEntry& base : list.entries) {
            // Names the format and the base in each failure below. The first ASSERT that fails
            // ends the whole test, so later bases are then not tried.
            SCOPED_TRACE(std::string(formatName) + ": " + base.name);
            ASSERT_EQ(base.files.size(), 3u);
            // A new folder for each format and base: the copy is called Копия each time, and in
            // one folder the bases would run together.
            testsupport::TempFolder folder;
            const QString name = QString::fromStdString(base.name);
            // Tier 0 stands for no --tier option and one run for the whole base; Aiken goes
            // through tiers 1, 2 and 3 instead, and the copy grows by one tier a round.
            for (const int tier : oneTierAFile ? std::vector<int>{1, 2, 3} : std::vector<int>{0}) {
                // Aiken's three rounds share this path, so each export has to replace the file of
                // the round before, or the next import would read the wrong tier.
                const QString file = Path(folder) + QStringLiteral("/export.") + format;
                QStringList exportArgs{QStringLiteral("export"), format,
                                       QStringLiteral("--name"), name,
                                       QStringLiteral("--from"), QString::fromStdString(shipped),
                                       QStringLiteral("-o"),     file};
                QStringList importArgs{QStringLiteral("import"),
                                       format,
                                       file,
                                       QStringLiteral("--name"),
                                       QStringLiteral("Копия"),
                                       QStringLiteral("--into"),
                                       Path(folder) + QStringLiteral("/base"),
                                       QStringLiteral("--create")};
                if (tier != 0) {
                    exportArgs << QStringLiteral("--tier=%1").arg(tier);
                    importArgs << QStringLiteral("--tier=%1").arg(tier);
                }
                const ToolRun out = Tool(exportArgs);
                ASSERT_EQ(out.status, 0) << out.err.toStdString();
                const ToolRun back = Tool(importArgs);
                // Until the last tier is in, the base still has an empty tier: status 1.
                const int status = tier == 1 || tier == 2 ? 1 : 0;
                ASSERT_EQ(back.status, status) << back.out.toStdString() << back.err.toStdString();
                // «вопрос п» is the start of the note «вопрос пропущен», so a question refused as
                // a repeat or for equal answers is caught here, before the counts are compared.
                EXPECT_FALSE(back.out.contains(QStringLiteral("вопрос п")))
                    << back.out.toStdString();
            }
            for (int tier = 1; tier <= 3; ++tier) {
                const auto original = authoring::ReadPlayableQuestions(
                    shipped + "/" + base.files[static_cast<size_t>(tier - 1)], tier);
                const auto copy = authoring::ReadPlayableQuestions(
                    folder / ("base/kopiya" + std::to_string(tier) + ".txt"), tier);
                ASSERT_GE(original.questions.size(), 5u) << tier;
                ASSERT_EQ(copy.questions.size(), original.questions.size()) << tier;
                for (size_t i = 0; i < copy.questions.size(); ++i) {
                    EXPECT_TRUE(authoring::SameQuestion(copy.questions[i], original.questions[i]))
                        << original.questions[i].text << " / " << copy.questions[i].text;
                }
            }
        }
    }
}

}  // namespace
