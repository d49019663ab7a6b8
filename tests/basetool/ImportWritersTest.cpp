// brivlo-base import as a writer of a base folder, run as real processes: several at once, one
// while another program holds the folder, one that cannot finish, a re-import of a corrected
// source, and a dry run.
#include <gtest/gtest.h>

#include <QProcess>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "authoring/TierRead.h"
#include "engine/BaseFolderLock.h"
#include "tests/common/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;

constexpr int kNobody = 65534;

struct ToolRun {
    int status = -1;
    QString out;
    QString err;
};

// The tool, or (asUser) the tool run as an unprivileged user when this test runs as root, so
// that a read-only file is read-only to it.
std::unique_ptr<QProcess> Start(const QStringList& args, bool asUser = false) {
    auto tool = std::make_unique<QProcess>();
    QStringList command{QStringLiteral(BRIVLO_BASE_TOOL)};
    command << args;
    if (asUser && ::geteuid() == 0) {
        command.prepend(QStringLiteral("--clear-groups"));
        command.prepend(QStringLiteral("--regid=%1").arg(kNobody));
        command.prepend(QStringLiteral("--reuid=%1").arg(kNobody));
        tool->start(QStringLiteral("setpriv"), command);
    } else {
        tool->start(command.takeFirst(), command);
    }
    return tool;
}

ToolRun Finish(QProcess& tool) {
    ToolRun run;
    if (!tool.waitForFinished(120000)) {
        tool.kill();
        tool.waitForFinished(10000);
        return run;
    }
    if (tool.exitStatus() == QProcess::NormalExit) {
        run.status = tool.exitCode();
    }
    run.out = QString::fromUtf8(tool.readAllStandardOutput());
    run.err = QString::fromUtf8(tool.readAllStandardError());
    return run;
}

ToolRun Tool(const QStringList& args, bool asUser = false) {
    return Finish(*Start(args, asUser));
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

QString Source(const char* name) {
    return QStringLiteral(BRIVLO_TEST_DATA_DIR "/authoring/") + QLatin1String(name);
}

QStringList Import(const TempFolder& folder, const QString& name, const QStringList& rest) {
    QStringList args{QStringLiteral("import")};
    args << rest << QStringLiteral("--name") << name << QStringLiteral("--into")
         << Q(folder.path().string());
    return args;
}

// An Aiken file of one question per text, the first answer right.
std::string Aiken(const std::vector<std::string>& texts, const std::string& right = "Да") {
    std::string out;
    for (const std::string& text : texts) {
        out += text + "\nA. " + right + "\nB. Нет\nC. Может быть\nD. Никогда\nANSWER: A\n\n";
    }
    return out;
}

// Every file of the folder with its bytes (a link as its target), but the lock file, which a
// writer makes once and keeps.
std::map<std::string, std::string> Snapshot(const TempFolder& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        if (name == "list.txt.lock") {
            continue;
        }
        files[name] = entry.is_symlink() ? "-> " + fs::read_symlink(entry.path()).string()
                                         : folder.Read(name);
    }
    return files;
}

// The folder and what it holds given to the unprivileged user (when this test is root).
bool GiveToUser(const TempFolder& folder) {
    if (::geteuid() != 0) {
        return true;
    }
    if (::access("/usr/bin/setpriv", X_OK) != 0) {
        return false;
    }
    bool given = ::chown(folder.path().c_str(), kNobody, kNobody) == 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
        given = given && ::lchown(entry.path().c_str(), kNobody, kNobody) == 0;
    }
    return given;
}

std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find('\n', start);
        lines.push_back(bytes.substr(start, end - start));
        start = end == std::string::npos ? bytes.size() : end + 1;
    }
    return lines;
}

// Twelve imports of twelve new bases, started together: every base gets its line and its three
// files, and no file is left that the list does not name.
TEST(ImportWritersTest, TwelveImportsAtOnceKeepEveryBase) {
    TempFolder folder;
    constexpr int kImports = 12;
    std::vector<std::unique_ptr<QProcess>> tools;
    for (int i = 0; i < kImports; ++i) {
        tools.push_back(Start(Import(folder, QStringLiteral("База %1").arg(i),
                                     {QStringLiteral("csv"), Source("csv_sample_utf8.csv")})));
    }
    for (auto& tool : tools) {
        const ToolRun run = Finish(*tool);
        EXPECT_EQ(run.status, 0) << run.out.toStdString() << run.err.toStdString();
    }
    const std::vector<std::string> list = Lines(folder.Read("list.txt"));
    EXPECT_EQ(list.size(), static_cast<size_t>(kImports));
    std::map<std::string, std::string> named;  // every file the list names
    for (const std::string& line : list) {
        const std::string files = line.substr(line.find('|') + 1);
        for (size_t start = 0; start < files.size();) {
            size_t end = files.find_first_of(":\r", start);
            end = end == std::string::npos ? files.size() : end;
            named[files.substr(start, end - start)] = "";
            start = end + 1;
        }
    }
    EXPECT_EQ(named.size(), static_cast<size_t>(3 * kImports));
    for (const auto& [name, bytes] : Snapshot(folder)) {
        EXPECT_TRUE(name == "list.txt" || named.contains(name)) << "orphan file " << name;
    }
    for (const auto& [name, unused] : named) {
        EXPECT_FALSE(folder.Read(name).empty()) << name;
    }
}

// Imports into one base at once, each with a question of its own: every question is there.
TEST(ImportWritersTest, ImportsIntoOneBaseAtOnceLoseNoQuestion) {
    TempFolder folder;
    const ToolRun made = Tool(Import(folder, QStringLiteral("Общая"),
                                     {QStringLiteral("csv"), Source("csv_sample_utf8.csv")}));
    ASSERT_EQ(made.status, 0) << made.out.toStdString() << made.err.toStdString();
    const size_t before =
        authoring::ReadPlayableQuestions(folder / "obshchaya1.txt", 1).questions.size();

    constexpr int kImports = 8;
    std::vector<std::unique_ptr<QProcess>> tools;
    for (int i = 0; i < kImports; ++i) {
        const std::string file = "source" + std::to_string(i) + ".txt";
        folder.Write(file, Aiken({"Вопрос номер " + std::to_string(i) + "?"}));
        tools.push_back(
            Start(Import(folder, QStringLiteral("Общая"),
                         {QStringLiteral("aiken"), Q(folder / file), QStringLiteral("--tier=1")})));
    }
    for (auto& tool : tools) {
        const ToolRun run = Finish(*tool);
        EXPECT_EQ(run.status, 0) << run.out.toStdString() << run.err.toStdString();
    }
    const auto tier = authoring::ReadPlayableQuestions(folder / "obshchaya1.txt", 1);
    EXPECT_EQ(tier.questions.size(), before + kImports);
    for (int i = 0; i < kImports; ++i) {
        const std::string text = "Вопрос номер " + std::to_string(i) + "?";
        EXPECT_TRUE(std::any_of(tier.questions.begin(), tier.questions.end(), [&](const auto& q) {
            return q.text == text;
        })) << text;
    }
}

// While another program holds the folder past the wait, the import says so and writes nothing.
TEST(ImportWritersTest, AnImportWhileTheFolderIsHeldGivesUpAndWritesNothing) {
    TempFolder folder;
    folder.Write("list.txt", "Старая|a1.txt:a2.txt:a3.txt\r\n");
    const auto before = Snapshot(folder);
    const m1::FileLock held = m1::LockBaseFolder(folder.path().string());
    ASSERT_TRUE(held.Held());
    const ToolRun run = Tool(Import(folder, QStringLiteral("Новая"),
                                    {QStringLiteral("csv"), Source("csv_sample_utf8.csv")}));
    EXPECT_EQ(run.status, 1) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(Q(m1::BaseBusyText(folder.path().string()))))
        << run.err.toStdString();
    EXPECT_TRUE(Snapshot(folder) == before);
}

struct UnfinishedCase {
    const char* what;
    std::map<std::string, std::string> files;  // what the folder holds
    std::vector<std::string> readOnly;
    std::string link;  // list.txt as a link to this, when given
    QStringList source;
};

class ImportUnfinishedTest : public testing::TestWithParam<UnfinishedCase> {};

// An import that cannot write one of its files leaves the folder as it was: no tier file of a
// base the list does not name, no question added to one tier but not to the other.
TEST_P(ImportUnfinishedTest, LeavesTheFolderAsItWas) {
    TempFolder folder;
    for (const auto& [name, bytes] : GetParam().files) {
        folder.Write(name, bytes);
    }
    if (!GetParam().link.empty()) {
        fs::create_symlink(GetParam().link, folder / "list.txt");
    }
    for (const std::string& name : GetParam().readOnly) {
        fs::permissions(folder / name,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    if (!GiveToUser(folder)) {
        GTEST_SKIP() << "no unprivileged user to run the tool as";
    }
    const auto before = Snapshot(folder);
    const ToolRun run = Tool(Import(folder, QStringLiteral("Моя"), GetParam().source), true);
    EXPECT_EQ(run.status, 1) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("не удаётся записать файл")))
        << run.err.toStdString();
    EXPECT_TRUE(Snapshot(folder) == before);
}

const std::string kBlock = "\r\n>a\r\nb\r\nc\r\nd\r\n\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportUnfinishedTest,
    testing::Values(UnfinishedCase{"read_only_list",
                                   {{"list.txt", "Старая|a1.txt:a2.txt:a3.txt\r\n"}},
                                   {"list.txt"},
                                   "",
                                   {QStringLiteral("csv"), Source("csv_sample_utf8.csv")}},
                    UnfinishedCase{"dangling_link_list",
                                   {},
                                   {},
                                   "missing-folder/list.txt",
                                   {QStringLiteral("csv"), Source("csv_sample_utf8.csv")}},
                    UnfinishedCase{"read_only_second_tier",
                                   {{"list.txt", "Моя|m1.txt:m2.txt:m3.txt\r\n"},
                                    {"m1.txt", "1\r\n1.A?" + kBlock},
                                    {"m2.txt", "1\r\n1.B?" + kBlock},
                                    {"m3.txt", "1\r\n1.C?" + kBlock}},
                                   {"m2.txt"},
                                   "",
                                   {QStringLiteral("csv"), Source("csv_sample_utf8.csv")}}),
    [](const testing::TestParamInfo<UnfinishedCase>& param) {
        return std::string(param.param.what);
    });

// A base with an empty tier is an error of the import's closing check as of check, in the same
// words; an import that adds no question writes nothing at all.
TEST(ImportWritersTest, AnEmptyTierIsAnErrorAndAnImportOfNothingWritesNothing) {
    TempFolder folder;
    folder.Write("one.txt", Aiken({"Первый вопрос?", "Второй вопрос?"}));
    const ToolRun run =
        Tool(Import(folder, QStringLiteral("Один"),
                    {QStringLiteral("aiken"), Q(folder / "one.txt"), QStringLiteral("--tier=1")}));
    EXPECT_EQ(run.status, 1) << run.out.toStdString();
    const ToolRun check = Tool({QStringLiteral("check"), Q(folder.path().string())});
    EXPECT_EQ(check.status, 1);
    for (const char* tier : {"odin2.txt", "odin3.txt"}) {
        const QString line = Q(folder / tier) + QStringLiteral(":1: error: файл пуст");
        EXPECT_TRUE(run.out.split(QLatin1Char('\n')).contains(line)) << run.out.toStdString();
        EXPECT_TRUE(check.out.split(QLatin1Char('\n')).contains(line)) << check.out.toStdString();
    }

    // The same questions again, and a question too long for the game's line: nothing to write,
    // into the base or into a new one.
    std::string longText;
    for (int i = 0; i < 40000; ++i) {
        longText += "Я";
    }
    folder.Write("long.csv", "1," + longText + ",а,б,в,г\n");
    const std::array<std::array<const char*, 3>, 3> imports{
        {{"aiken", "one.txt", "Один"}, {"csv", "long.csv", "Один"}, {"csv", "long.csv", "Другая"}}};
    for (const auto& [format, file, name] : imports) {
        const auto before = Snapshot(folder);
        const ToolRun again =
            Tool(Import(folder, QString::fromUtf8(name),
                        {QLatin1String(format), Q(folder / file), QStringLiteral("--tier=1")}));
        EXPECT_EQ(again.status, 1) << file << again.out.toStdString();
        EXPECT_TRUE(Snapshot(folder) == before) << file << " into " << name;
    }
}

// A corrected source imported again: without --update the note says the answers differ (and
// «такой уже есть» only of the same question), with it the base gets the new answers.
TEST(ImportWritersTest, AReImportTellsOfOtherAnswersAndUpdateTakesThem) {
    TempFolder folder;
    folder.Write("first.txt", Aiken({"Кто прав?", "Кто молчит?"}, "Иван"));
    ASSERT_EQ(Tool(Import(folder, QStringLiteral("Правка"),
                          {QStringLiteral("csv"), Source("csv_sample_utf8.csv")}))
                  .status,
              0);
    const QStringList first{QStringLiteral("aiken"), Q(folder / "first.txt"),
                            QStringLiteral("--tier=1")};
    ASSERT_EQ(Tool(Import(folder, QStringLiteral("Правка"), first)).status, 0);
    // «Кто прав?» corrected, «Кто молчит?» as it was, and one new question.
    folder.Write("second.txt", Aiken({"Кто прав?"}, "Пётр") + Aiken({"Кто молчит?"}, "Иван") +
                                   Aiken({"Кто новый?"}, "Павел"));
    const QStringList second{QStringLiteral("aiken"), Q(folder / "second.txt"),
                             QStringLiteral("--tier=1")};
    const std::string tierFile = folder / "pravka1.txt";
    const std::string original = folder.Read("pravka1.txt");

    const ToolRun dry =
        Tool(Import(folder, QStringLiteral("Правка"),
                    second + QStringList{QStringLiteral("--dry-run"), QStringLiteral("--update")}));
    EXPECT_EQ(dry.status, 0) << dry.out.toStdString() << dry.err.toStdString();
    EXPECT_TRUE(dry.out.contains(QStringLiteral("ничего не записано"))) << dry.out.toStdString();
    EXPECT_TRUE(dry.out.contains(QStringLiteral("Было бы добавлено вопросов: уровень 1 — 1")))
        << dry.out.toStdString();
    EXPECT_TRUE(dry.out.contains(QStringLiteral("Были бы заменены ответы у вопросов: 1.")))
        << dry.out.toStdString();
    EXPECT_TRUE(dry.out.contains(QStringLiteral("Было бы пропущено: 1."))) << dry.out.toStdString();
    EXPECT_EQ(folder.Read("pravka1.txt"), original);

    const ToolRun plain = Tool(Import(folder, QStringLiteral("Правка"), second));
    const QString source = Q(folder / "second.txt");
    EXPECT_TRUE(plain.out.contains(source +
                                   QStringLiteral(":1: warning: вопрос пропущен: вопрос с "
                                                  "таким текстом уже есть (") +
                                   Q(tierFile)))
        << plain.out.toStdString();
    EXPECT_TRUE(plain.out.contains(QStringLiteral("но ответы у него другие")));
    EXPECT_TRUE(plain.out.contains(source + QStringLiteral(":8: warning: вопрос пропущен: такой "
                                                           "уже есть в базе")))
        << plain.out.toStdString();
    auto questions = authoring::ReadPlayableQuestions(tierFile, 1).questions;
    const auto answerOf = [&](const std::string& text) {
        for (const auto& q : questions) {
            if (q.text == text) {
                return q.answers[static_cast<size_t>(q.right)];
            }
        }
        return std::string("(нет вопроса)");
    };
    EXPECT_EQ(answerOf("Кто прав?"), "Иван");
    EXPECT_EQ(answerOf("Кто новый?"), "Павел");

    const size_t count = questions.size();
    const ToolRun update = Tool(
        Import(folder, QStringLiteral("Правка"), second + QStringList{QStringLiteral("--update")}));
    EXPECT_EQ(update.status, 0) << update.out.toStdString() << update.err.toStdString();
    EXPECT_TRUE(update.out.contains(QStringLiteral("Заменены ответы у вопросов: 1.")))
        << update.out.toStdString();
    questions = authoring::ReadPlayableQuestions(tierFile, 1).questions;
    EXPECT_EQ(answerOf("Кто прав?"), "Пётр");
    EXPECT_EQ(answerOf("Кто молчит?"), "Иван");
    EXPECT_EQ(questions.size(), count);
}

// A dry run of a new base in a new folder touches nothing, not even the lock file: the folder
// it is told to create stays unmade.
TEST(ImportWritersTest, ADryRunWritesNothing) {
    TempFolder folder;
    const std::string into = folder / "base";
    const ToolRun run =
        Tool({QStringLiteral("import"), QStringLiteral("csv"), Source("csv_sample_utf8.csv"),
              QStringLiteral("--name"), QStringLiteral("Новая"), QStringLiteral("--into"), Q(into),
              QStringLiteral("--create"), QStringLiteral("--dry-run")});
    EXPECT_EQ(run.status, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Новая база «Новая» была бы записана в ")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Было бы добавлено вопросов: уровень 1 — 6")))
        << run.out.toStdString();
    EXPECT_FALSE(fs::exists(into));
}

}  // namespace
