// brivlo-base's command line as authors type it: what a mistyped name or folder does, the
// version, a source on the standard input, what the help promises, check --errors-only and the
// order of the import's notes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "authoring/TierRead.h"
#include "tests/basetool/ToolRun.h"
#include "tests/common/TempFolder.h"

namespace {

using testsupport::RunBaseTool;
using testsupport::ToolRun;

// Runs brivlo-base through RunBaseTool, once or several times a test, and compares its exit
// status, its output and the files left on disk with what an author should get. The small helpers
// turn fixture names into paths and count the questions of a written tier file. Tests that import
// work in a TempFolder of their own, so files pass from run to run within a test but not between
// tests. Three statuses matter: 0 for a finished job, 1 when the base or its source has errors, 2
// for a command line that is refused.
QString Path(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

QString Source(const char* name) {
    return QStringLiteral(BRIVLO_TEST_DATA_DIR "/authoring/") + QString::fromLatin1(name);
}

QString CheckFixture(const char* name) {
    return QStringLiteral(BRIVLO_TEST_DATA_DIR "/authorcheck/") + QString::fromLatin1(name);
}

// Counts what ReadPlayableQuestions finds in one tier file, whose name is the stem, the tier's
// number and .txt: stem vvod and tier 1 read vvod1.txt. The stem is the base's name in Latin
// letters, so Ввод has to be looked up as vvod.
size_t QuestionsOfTier(const testsupport::TempFolder& folder, const std::string& stem, int tier) {
    return authoring::ReadPlayableQuestions(folder / (stem + std::to_string(tier) + ".txt"), tier)
        .questions.size();
}

TEST(BaseToolVersionTest, VersionAndHelpPrintAndExitZero) {
    const ToolRun version = RunBaseTool({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0) << version.err.toStdString();
    EXPECT_EQ(version.out, QStringLiteral("brivlo-base " BRIVLO_VERSION "\n"));
    const ToolRun help = RunBaseTool({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("brivlo-base --version")))
        << help.out.toStdString();
}

// The help names what the commands take: export's --tier, the tab of CSV, import's --create
// and its "-", check's --errors-only.
TEST(BaseToolHelpListsTest, EveryOptionACommandTakesIsInItsHelp) {
    const ToolRun program = RunBaseTool({QStringLiteral("--help")});
    EXPECT_TRUE(program.out.contains(
        QStringLiteral("export ФОРМАТ --name НАЗВАНИЕ [--from ПАПКА] [--tier N] [-o ФАЙЛ]")))
        << program.out.toStdString();
    const ToolRun import = RunBaseTool({QStringLiteral("import"), QStringLiteral("--help")});
    for (const QString& part : {QStringLiteral("табуляция"), QStringLiteral("--create"),
                                QStringLiteral("ФАЙЛ «-» — стандартный ввод")}) {
        EXPECT_TRUE(import.out.contains(part)) << part.toStdString();
    }
    const ToolRun check = RunBaseTool({QStringLiteral("check"), QStringLiteral("--help")});
    EXPECT_TRUE(check.out.contains(QStringLiteral("--errors-only"))) << check.out.toStdString();
}

// One import that must be refused. The name is the base's, into is joined to the test's folder,
// and an empty into is that folder itself, which exists, so the cases with a bad name fail for the
// name alone.
struct RefusedImport {
    // Becomes the test's name, so it may hold letters, digits and underscores and must differ from
    // case to case.
    const char* what;
    QString name;
    const char* into;  // under the test's folder
    int status;
};

class BaseToolRefusedImportTest : public testing::TestWithParam<RefusedImport> {};

// A name the list cannot hold and a folder that is not there are mistakes of the command line:
// status 2, and nothing is written anywhere.
TEST_P(BaseToolRefusedImportTest, IsABadCommandLineAndWritesNothing) {
    testsupport::TempFolder folder;
    const ToolRun run =
        RunBaseTool({QStringLiteral("import"), QStringLiteral("csv"), Source("csv_sample_utf8.csv"),
                     QStringLiteral("--name"), GetParam().name, QStringLiteral("--into"),
                     Path(folder.path() / GetParam().into)});
    EXPECT_EQ(run.status, GetParam().status) << run.out.toStdString() << run.err.toStdString();
    // Catches a list or a tier file, and also the missing folder being made before the refusal.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BaseToolRefusedImportTest,
    testing::Values(RefusedImport{"bar_in_name", QStringLiteral("Моя|база"), "", 2},
                    RefusedImport{"line_break_in_name", QStringLiteral("Моя\nбаза"), "", 2},
                    RefusedImport{"missing_folder", QStringLiteral("База"), "bsae", 2},
                    RefusedImport{"missing_folder_below", QStringLiteral("База"), "a/base", 2}),
    [](const testing::TestParamInfo<RefusedImport>& param) {
        return std::string(param.param.what);
    });

TEST(BaseToolCreateTest, CreateMakesTheFolderThatIsNotThere) {
    testsupport::TempFolder folder;
    // Two levels are missing, games and base, so --create has to make the parent too; the refused
    // case a/base has the same shape without the option.
    const std::filesystem::path base = folder.path() / "games" / "base";
    const ToolRun run =
        RunBaseTool({QStringLiteral("import"), QStringLiteral("csv"), Source("csv_sample_utf8.csv"),
                     QStringLiteral("--name"), QStringLiteral("Из таблицы"),
                     QStringLiteral("--into"), Path(base), QStringLiteral("--create")});
    EXPECT_EQ(run.status, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(std::filesystem::is_regular_file(base / "list.txt"));
    EXPECT_TRUE(std::filesystem::is_regular_file(base / "iz_tablitsy1.txt"));
}

// "-" is the standard input, read in the format the command names, and the notes call it
// <stdin>.
TEST(BaseToolStandardInputTest, ADashReadsTheSourceFromStandardInput) {
    testsupport::TempFolder folder;
    const QByteArray csv =
        "1,Сколько дней в неделе?,7,5,6,8\n"
        "1,Мало полей\n"
        "1,Сколько месяцев в году?,12,10,11,13\n";
    const ToolRun run =
        RunBaseTool({QStringLiteral("import"), QStringLiteral("csv"), QStringLiteral("-"),
                     QStringLiteral("--name"), QStringLiteral("Ввод"), QStringLiteral("--into"),
                     Path(folder.path())},
                    csv);
    // Status 1 as the base still has empty tiers; the questions are written all the same.
    EXPECT_EQ(run.status, 1) << run.out.toStdString() << run.err.toStdString();
    EXPECT_EQ(QuestionsOfTier(folder, "vvod", 1), 2u);
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("<stdin>:2: warning: ")))
        << run.out.toStdString();

    // Aiken in Windows-1251 with CR LF, its tier from --tier, as a file would be read.
    const QByteArray aiken =
        "\xD1\xEA\xEE\xEB\xFC\xEA\xEE \xED\xEE\xE3 \xF3 \xEF\xE0\xF3\xEA\xE0?\r\n"
        "A. 6\r\nB. 8\r\nC. 10\r\nD. 4\r\nANSWER: B\r\n";
    const ToolRun second =
        RunBaseTool({QStringLiteral("import"), QStringLiteral("aiken"), QStringLiteral("-"),
                     QStringLiteral("--name"), QStringLiteral("Ввод"), QStringLiteral("--tier"),
                     QStringLiteral("2"), QStringLiteral("--into"), Path(folder.path())},
                    aiken);
    EXPECT_EQ(second.status, 1) << second.out.toStdString() << second.err.toStdString();
    const auto tier2 = authoring::ReadPlayableQuestions(folder / "vvod2.txt", 2).questions;
    ASSERT_EQ(tier2.size(), 1u);
    EXPECT_EQ(tier2[0].text, "Сколько ног у паука?");
    // The right answer is found through its index, so the test does not depend on where the reader
    // puts it; B in the source is 8.
    EXPECT_EQ(tier2[0].answers[tier2[0].right], "8");

    // Two dashes would both ask for the one standard input, which can be read through once, so the
    // command line is refused with 2.
    const ToolRun twice =
        RunBaseTool({QStringLiteral("import"), QStringLiteral("csv"), QStringLiteral("-"),
                     QStringLiteral("-"), QStringLiteral("--name"), QStringLiteral("Ввод"),
                     QStringLiteral("--into"), Path(folder.path())},
                    csv);
    EXPECT_EQ(twice.status, 2);
}

TEST(BaseToolErrorsOnlyTest, ShowsTheErrorsAloneWithTheSameStatus) {
    const QStringList files{CheckFixture("marks.txt"), CheckFixture("trap.txt"),
                            CheckFixture("clean_utf8_bom.txt")};
    const ToolRun all = RunBaseTool(QStringList{QStringLiteral("check")} << files);
    const ToolRun errors =
        RunBaseTool(QStringList{QStringLiteral("check"), QStringLiteral("--errors-only")} << files);
    ASSERT_EQ(all.status, 1) << all.err.toStdString();
    EXPECT_EQ(errors.status, 1) << errors.err.toStdString();
    // The expected lines are taken from the full run, so the fixtures can change their errors
    // without a list being edited here.
    QStringList expected;
    for (const QString& line : all.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.contains(QStringLiteral(": error: "))) {
            expected << line;
        }
    }
    QStringList shown = errors.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // takeLast needs a list that is not empty, hence ASSERT rather than EXPECT.
    ASSERT_FALSE(shown.isEmpty());
    const QString summary = shown.takeLast();
    // Four errors at least, so that the next comparison cannot pass with two empty lists.
    EXPECT_GE(expected.size(), 4);
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(all.out.contains(QStringLiteral(": warning: ")));
    EXPECT_TRUE(summary.endsWith(QStringLiteral(" (не показаны).")) &&
                summary.startsWith(QStringLiteral("Проверено файлов: 3")))
        << summary.toStdString();

    // A file with warnings only: nothing shown, status 0.
    const ToolRun clean = RunBaseTool({QStringLiteral("check"), QStringLiteral("--errors-only"),
                                       CheckFixture("clean_utf8_bom.txt")});
    EXPECT_EQ(clean.status, 0);
    // One line end means one line: the summary is printed even when there is nothing to show.
    EXPECT_EQ(clean.out.count(QLatin1Char('\n')), 1) << clean.out.toStdString();

    const ToolRun json = RunBaseTool({QStringLiteral("check"), QStringLiteral("--errors-only"),
                                      QStringLiteral("--format=json"), files[1]});
    EXPECT_EQ(json.status, 1);
    // The space after the colon is part of the match. Finding the error in this form shows that
    // the next check looks for warnings in the form the tool prints.
    EXPECT_TRUE(json.out.contains(QStringLiteral("\"severity\": \"error\"")));
    EXPECT_FALSE(json.out.contains(QStringLiteral("\"severity\": \"warning\"")))
        << json.out.toStdString();
}

// What the reader says of a record and what the import mends in another come out by line, the
// files in the order given.
TEST(BaseToolNoteOrderTest, TheImportsNotesComeInLineOrder) {
    testsupport::TempFolder folder;
    folder.Write("first.csv",
                 "1,Вопрос с | чертой?,Да,Нет,Может быть,Никогда\n"
                 "1,Мало полей\n"
                 "1,Столица России?,Москва,Казань,Тверь,Псков\n"
                 "2,Вопрос тоже с | чертой?,Да,Нет,Может быть,Никогда\n");
    folder.Write("second.csv",
                 "1,Столица России?,Москва,Казань,Тверь,Псков\n"
                 "1,Ещё один | вопрос?,Да,Нет,Может быть,Никогда\n"
                 "1,И тут мало\n");
    // second.csv goes first although it sorts after first.csv, so an order by file name would fail
    // the comparison.
    const ToolRun run = RunBaseTool(
        {QStringLiteral("import"), QStringLiteral("csv"), Path(folder.path() / "second.csv"),
         Path(folder.path() / "first.csv"), QStringLiteral("--name"), QStringLiteral("Порядок"),
         QStringLiteral("--into"), Path(folder.path())});
    // Status 1 as tier 3 is still empty; every note is printed all the same.
    ASSERT_EQ(run.status, 1) << run.out.toStdString() << run.err.toStdString();
    QStringList places;
    for (const QString& line : run.out.split(QLatin1Char('\n'))) {
        const qsizetype warning = line.indexOf(QStringLiteral(": warning: "));
        if (line.contains(QStringLiteral(".csv:")) && warning > 0) {
            // Cuts the place out of the line: from "/tmp/x/second.csv:2: warning: ..." the left
            // part is /tmp/x/second.csv:2, and what follows its last slash is second.csv:2.
            places << line.left(warning).section(QLatin1Char('/'), -1);
        }
    }
    // second.csv:1 is absent because the question about the capital is new when it is read; its
    // copy is the one noted, at first.csv:3.
    EXPECT_EQ(places, (QStringList{QStringLiteral("second.csv:2"), QStringLiteral("second.csv:3"),
                                   QStringLiteral("first.csv:1"), QStringLiteral("first.csv:2"),
                                   QStringLiteral("first.csv:3"), QStringLiteral("first.csv:4")}))
        << run.out.toStdString();
}

}  // namespace
