#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/BlankText.h"
#include "engine/Cp1251.h"
#include "engine/FileLock.h"
#include "engine/NameFile.h"
#include "engine/TextEncoding.h"
#include "tests/engine/EngineFixture.h"

namespace {

using NameFileTest = EngineTest;
using m1::ListedName;
using m1::NameSave;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string W(std::string_view utf8) {
    return m1::EncodeCp1251(utf8);
}

// What the selection read from the file.
std::vector<m1::NameLine> ReadNames(const std::string& path = "name.txt") {
    m1::NameFileReader reader(path);
    std::vector<m1::NameLine> names;
    m1::NameLine name;
    while (reader.Next(name)) {
        names.push_back(name);
    }
    return names;
}

std::vector<m1::NameLineKey> KeysOf(const std::vector<m1::NameLine>& names) {
    std::vector<m1::NameLineKey> keys;
    for (const m1::NameLine& name : names) {
        keys.push_back(name.key);
    }
    return keys;
}

// The selection's list: a number is a line it read and kept, a text a name added in it.
struct Entry {
    Entry(int read) : line(read) {}
    Entry(const char* added) : text(added) {}
    Entry(std::string added) : text(std::move(added)) {}
    int line = -1;
    std::string text;
};
std::vector<ListedName> Listed(const std::vector<Entry>& entries) {
    std::vector<ListedName> listed;
    for (const Entry& entry : entries) {
        if (entry.line >= 0) {
            listed.push_back({static_cast<uint64_t>(entry.line), {}});
        } else {
            listed.push_back({ListedName::kAdded, entry.text});
        }
    }
    return listed;
}

const std::string kNoFile = "(no file)";

// A save keeps what the selection did (names added, names removed) and what others did to the
// file since the selection read it: lines they added are kept, at the place they were added,
// lines they removed stay out. Every line nobody changed keeps its bytes, in whatever encoding
// it was; added names are Windows-1251 unless they do not fit or the file is UTF-8.
TEST_F(NameFileTest, SaveMergesWhatOthersWroteMeanwhile) {
    const std::string bom(m1::kUtf8ByteOrderMark);
    const struct {
        const char* name;
        std::string atLoad;  // kNoFile: missing
        std::vector<Entry> list;
        std::string now;  // kNoFile: missing
        std::string saved;
    } cases[] = {
        {"nobody else wrote",
         W("Анна\r\nБорис\r\n"),
         {0, "Вера"},
         W("Анна\r\nБорис\r\n"),
         W("Анна\r\nВера\r\n\r\n")},
        {"another game added a name at the end",
         W("Анна\r\nБорис\r\n"),
         {0, 1, "Вера"},
         W("Анна\r\nБорис\r\nГлеб\r\n\r\n"),
         W("Анна\r\nБорис\r\nГлеб\r\nВера\r\n\r\n")},
        {"another game removed a name",
         W("Анна\r\nБорис\r\nГлеб\r\n"),
         {0, 1, 2, "Вера"},
         W("Анна\r\nГлеб\r\n\r\n"),
         W("Анна\r\nГлеб\r\nВера\r\n\r\n")},
        {"both removed the same name",
         W("Анна\r\nБорис\r\n"),
         {0, "Вера"},
         W("Анна\r\n"),
         W("Анна\r\nВера\r\n\r\n")},
        {"names added before and between",
         W("Анна\r\nБорис\r\n"),
         {0, 1, "Вера"},
         W("Яна\r\nАнна\r\nЮра\r\nБорис\r\n"),
         W("Яна\r\nАнна\r\nЮра\r\nБорис\r\nВера\r\n\r\n")},
        {"a name added after one the player removed",
         W("Анна\r\nБорис\r\nГлеб\r\n"),
         {0, 2, "Вера"},
         W("Анна\r\nБорис\r\nЮра\r\nГлеб\r\n"),
         W("Анна\r\nЮра\r\nГлеб\r\nВера\r\n\r\n")},
        {"the same name twice: one removed here, one added there",
         W("Аня\r\nАня\r\nБорис\r\n"),
         {0, 2, "Вера"},
         W("Аня\r\nАня\r\nАня\r\nБорис\r\n"),
         W("Аня\r\nАня\r\nБорис\r\nВера\r\n\r\n")},
        {"the file went away", W("Анна\r\nБорис\r\n"), {0, 1, "Вера"}, kNoFile, W("Вера\r\n\r\n")},
        {"the file came meanwhile", kNoFile, {"Вера"}, W("Борис\r\n"), W("Борис\r\nВера\r\n\r\n")},
        {"blank lines are no names",
         W("Анна\r\n\t\r\n"),
         {0, "Вера", " \t"},
         W("\r\nАнна\r\n\f\r\n"),
         W("Анна\r\nВера\r\n\r\n")},
        {"a line break pasted into a name",
         W("Анна\r\n"),
         {0, "Ве\nра\r"},
         W("Анна\r\n"),
         W("Анна\r\nВе ра \r\n\r\n")},
        // Each line read back as it was: Windows-1251, UTF-8, the one unassigned byte 0x98,
        // lines ended by LF or CR alone.
        {"every line keeps its bytes",
         W("Анна\r\n") + "Пётр\n" + "x\x98y\r" + W("Ёж"),
         {0, 1, 2, 3, "Zoë", "Вера"},
         W("Анна\r\n") + "Пётр\n" + "x\x98y\r" + W("Ёж"),
         W("Анна\r\n") + "Пётр\r\nx\x98y\r\n" + W("Ёж\r\n") + "Zoë\r\n" + W("Вера\r\n\r\n")},
        // Their Windows-1251 bytes would read back as other letters: D1 B8 as U+0478, and
        // EF BB BF at the start as a byte order mark.
        {"a name that would pass for UTF-8",
         W("Анна\r\n"),
         {0, "Сё"},
         W("Анна\r\n"),
         W("Анна\r\n") + "Сё\r\n\r\n"},
        {"a first name like a byte order mark", kNoFile, {"п»ї"}, kNoFile, "п»ї\r\n\r\n"},
        {"a UTF-8 file gets UTF-8 names",
         "Пётр\r\nЁж\r\n",
         {0, 1, "Вера"},
         "Пётр\r\nЁж\r\n",
         "Пётр\r\nЁж\r\nВера\r\n\r\n"},
        {"a byte order mark stays",
         bom + "Ōta\r\n",
         {0, "Вера"},
         bom + "Ōta\r\n",
         bom + "Ōta\r\nВера\r\n\r\n"},
        // Its first bytes would be taken for a mark if the file began with them.
        {"a first line that starts like a byte order mark",
         "Ann\r\n" + bom + "x\r\n",
         {1, "Bob"},
         "Ann\r\n" + bom + "x\r\n",
         bom + bom + "x\r\nBob\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove("name.txt");
        if (c.atLoad != kNoFile) {
            WriteRawFile("name.txt", c.atLoad);
        }
        const auto read = KeysOf(ReadNames());
        std::filesystem::remove("name.txt");
        if (c.now != kNoFile) {
            WriteRawFile("name.txt", c.now);
        }
        EXPECT_EQ(m1::SaveNameList("name.txt", read, Listed(c.list)), NameSave::Saved);
        EXPECT_EQ(Slurp("name.txt"), c.saved);
    }
}

// A line longer than the reader keeps is written back whole, however long, wherever it ends up;
// two long lines that start alike are still two names.
TEST_F(NameFileTest, LongLinesAreWrittenBackWhole) {
    const size_t kKept = m1::LineReader::kMaxLineBytes;
    const std::string longName = std::string(3 * kKept, 'x') + "end";
    const std::string sameStart = std::string(kKept, 'x') + "other";
    WriteRawFile("name.txt", W("Анна\r\n") + longName + "\n" + sameStart + "\r\n" + W("Борис"));
    const auto names = ReadNames();
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[1].text.size(), kKept);
    EXPECT_EQ(names[1].key.length, longName.size());

    // The player removes Анна; another game adds a long name of its own.
    const std::string theirs = std::string(2 * kKept, 'y');
    WriteRawFile("name.txt", W("Анна\r\n") + longName + "\n" + sameStart + "\r\n" + W("Борис") +
                                 "\r\n" + theirs + "\r\n");
    EXPECT_EQ(m1::SaveNameList("name.txt", KeysOf(names), Listed({1, 2, 3, "Вера"})),
              NameSave::Saved);
    EXPECT_EQ(Slurp("name.txt"), longName + "\r\n" + sameStart + "\r\n" + W("Борис\r\n") + theirs +
                                     "\r\n" + W("Вера\r\n\r\n"));

    // The next selection, which removes the other long line, still writes the first whole.
    const auto again = ReadNames();
    ASSERT_EQ(again.size(), 5u);
    EXPECT_EQ(m1::SaveNameList("name.txt", KeysOf(again), Listed({0, 2, 3, 4})), NameSave::Saved);
    EXPECT_EQ(Slurp("name.txt"),
              longName + "\r\n" + W("Борис\r\n") + theirs + "\r\n" + W("Вера\r\n\r\n"));
}

// A list the player did not change is not written at all: the file keeps its bytes (blank lines
// and line ends too) and nothing is made beside it.
TEST_F(NameFileTest, UnchangedListLeavesTheFileAlone) {
    const std::string bytes = W("Анна\n\r\n \r\nБорис");
    WriteRawFile("name.txt", bytes);
    const auto read = KeysOf(ReadNames());
    EXPECT_EQ(m1::SaveNameList("name.txt", read, Listed({0, 1, "", "  "})), NameSave::Unchanged);
    EXPECT_EQ(Slurp("name.txt"), bytes);
    EXPECT_FALSE(std::filesystem::exists("name.txt.lock"));
}

// While another process holds the names' lock a save waits for it, at most as long as it was
// given, and then leaves the file alone; once the lock is free it saves.
TEST_F(NameFileTest, SaveTakesTheLockOrLeavesTheFile) {
    WriteRawFile("name.txt", W("Анна\r\n"));
    const auto read = KeysOf(ReadNames());
    int locked[2];
    int release[2];
    ASSERT_EQ(::pipe(locked), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        ::close(locked[0]);
        ::close(release[1]);
        m1::FileLock lock("name.txt", std::chrono::milliseconds(0));
        const char held = lock.Held() ? 'y' : 'n';
        (void)!::write(locked[1], &held, 1);
        char any;
        (void)!::read(release[0], &any, 1);  // until the test closes its end
        ::_exit(0);
    }
    ::close(locked[1]);
    ::close(release[0]);
    char held = 0;
    ASSERT_EQ(::read(locked[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');

    EXPECT_EQ(
        m1::SaveNameList("name.txt", read, Listed({0, "Вера"}), std::chrono::milliseconds(50)),
        NameSave::NotSaved);
    EXPECT_EQ(Slurp("name.txt"), W("Анна\r\n"));

    ::close(release[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    ::close(locked[0]);
    EXPECT_EQ(m1::SaveNameList("name.txt", read, Listed({0, "Вера"}), std::chrono::milliseconds(0)),
              NameSave::Saved);
    EXPECT_EQ(Slurp("name.txt"), W("Анна\r\nВера\r\n\r\n"));
}

// Two games saving in one folder over and over, each adding names of its own between reading
// the file and saving it: every name of both is there at the end, once.
TEST_F(NameFileTest, TwoProcessesSavingAtOnceLoseNoName) {
    constexpr int kRounds = 40;
    WriteRawFile("name.txt", "");
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> games;
    for (const char* game : {"a", "b"}) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(start[1]);
            char any;
            (void)!::read(start[0], &any, 1);  // both begin together
            int failures = 0;
            for (int round = 0; round < kRounds; ++round) {
                const auto read = KeysOf(ReadNames());
                std::vector<Entry> list;
                for (size_t i = 0; i < read.size(); ++i) {
                    list.push_back(static_cast<int>(i));
                }
                list.push_back(std::string(game) + std::to_string(round));
                if (m1::SaveNameList("name.txt", read, Listed(list)) != NameSave::Saved) {
                    ++failures;
                }
            }
            ::_exit(failures == 0 ? 0 : 1);
        }
        games.push_back(pid);
    }
    ::close(start[0]);
    ::close(start[1]);
    for (const pid_t pid : games) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }
    std::vector<std::string> names;
    for (const m1::NameLine& name : ReadNames()) {
        names.push_back(name.text);
    }
    std::vector<std::string> expected;
    for (const char* game : {"a", "b"}) {
        for (int round = 0; round < kRounds; ++round) {
            expected.push_back(std::string(game) + std::to_string(round));
        }
    }
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

// What looks blank on screen is blank; what shows anything (a letter, a box for a control
// character, a filler letter) is not.
TEST(BlankTextTest, BlankIsWhatShowsNothing) {
    for (const char* blank :
         {"", " ", "\t\t", "\f", "\v", " \t\f\v\r\n", "\u00A0", "\u2003\u3000", "\u200B\u2060",
          "\uFEFF", "\u202E", "\u2066\u2069", "\u00AD", "\u200D\u200C", "\u2028"}) {
        SCOPED_TRACE(blank);
        EXPECT_TRUE(m1::LooksBlank(blank));
    }
    const std::string nul(1, '\0');
    for (const std::string& shown :
         {std::string("a"), std::string(" a "), std::string("\tА"), nul, std::string("\x01"),
          std::string("\x7f"), std::string("\u0080"), std::string("\u3164"), std::string("\u2800"),
          std::string("\u1680"), std::string("\xC2")}) {
        SCOPED_TRACE(shown);
        EXPECT_FALSE(m1::LooksBlank(shown));
    }
    // Lines as read from a file, in either encoding.
    EXPECT_TRUE(m1::LineLooksBlank("\xA0\t\xAD"));  // Windows-1251 no-break space, soft hyphen
    EXPECT_TRUE(m1::LineLooksBlank("\xE2\x80\x8B"));
    EXPECT_FALSE(m1::LineLooksBlank(nul));
    EXPECT_FALSE(m1::LineLooksBlank("\xA0\xC0"));
}

// Where each line lies in the file and its whole length, the bytes a cut dropped included, so
// that the file's own bytes of any line can be found again (holes of a sparse file are not read
// for it); a stopped reading gives no part of the line it was in.
TEST_F(NameFileTest, ReaderTellsWhereEachLineLies) {
    const size_t kKept = m1::LineReader::kMaxLineBytes;
    const std::string bytes = std::string(m1::kUtf8ByteOrderMark) + "ab\r\n\ncd\r" +
                              std::string(2 * kKept + 7, 'x') + "\r\ne";
    WriteRawFile("lines.txt", bytes);
    m1::LineReader reader("lines.txt");
    std::string_view line;
    std::vector<std::string> found;
    while (reader.NextLine(line)) {
        found.push_back(bytes.substr(reader.LastLineStart(), reader.LastLineLength()));
    }
    EXPECT_EQ(found,
              (std::vector<std::string>{"ab", "", "cd", std::string(2 * kKept + 7, 'x'), "e"}));

    // A hole of a sparse file inside a line the reader cuts is passed over, not read through.
    const uint64_t kHole = uint64_t(1) << 30;
    WriteRawFile("sparse.txt", "ab\r\n" + std::string(2 * kKept, 'y'));
    ASSERT_EQ(::truncate("sparse.txt", static_cast<off_t>(kHole)), 0);
    { std::ofstream("sparse.txt", std::ios::binary | std::ios::app) << "z\r\nlast"; }
    m1::LineReader sparse("sparse.txt");
    int reads = 0;
    sparse.SetKeepReading([&](uint64_t) { return ++reads > 0; });
    std::vector<uint64_t> lengths;
    while (sparse.NextLine(line)) {
        lengths.push_back(sparse.LastLineLength());
    }
    EXPECT_EQ(lengths, (std::vector<uint64_t>{2, kHole - 4 + 1, 4}));
    EXPECT_LT(reads, 100) << "read through the hole";

    m1::LineReader stopped("lines.txt");
    stopped.SetKeepReading([](uint64_t read) { return read < 100; });
    std::vector<std::string> lines;
    while (stopped.NextLine(line)) {
        lines.emplace_back(line);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"ab", "", "cd"}));
    EXPECT_TRUE(stopped.Stopped());
}

}  // namespace
