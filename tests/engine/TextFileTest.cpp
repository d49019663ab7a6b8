#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/LineReader.h"
#include "engine/SafeSave.h"
#include "engine/TextEncoding.h"
#include "engine/TextFile.h"
#include "tests/engine/EngineFixture.h"

namespace {

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// The names in a folder of the game folder, sorted.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder = ".") {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

using TextFileTest = EngineTest;

// Lines ended by CR LF or by LF alone come back without their ends, decoded to UTF-8.
TEST_F(TextFileTest, ReadsWindows1251LinesWithEitherLineEnd) {
    WriteRawFile("name.txt", "\xC8\xE2\xE0\xED\r\n  \xCF\xE5\xF2\xFF \nlast");
    const auto lines = m1::ReadTextLines("name.txt");
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (std::vector<std::string>{"Иван", "  Петя ", "last"}));
}

// A backslash in a game path is a folder separator; a missing file gives nothing at all.
TEST_F(TextFileTest, MapsBackslashesAndReportsAMissingFile) {
    WriteRawFile("base/list.txt", "a|b\r\n\r\n");
    const auto lines = m1::ReadTextLines("base\\list.txt");
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (std::vector<std::string>{"a|b", ""}));
    EXPECT_FALSE(m1::ReadTextLines("base\\nothing.txt"));
}

// A save writes the bytes exactly as given and replaces the whole old file.
TEST_F(TextFileTest, SaveReplacesTheWholeOldFile) {
    WriteRawFile("name.txt", "a much longer old content\r\n");
    ASSERT_TRUE(m1::ReplaceFileSafely("name.txt", "\xC8\xE2\xE0\xED\r\n\xA8\xE6\r\n\r\n"));
    EXPECT_EQ(Slurp("name.txt"), "\xC8\xE2\xE0\xED\r\n\xA8\xE6\r\n\r\n");
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"base", "name.txt"}));
}

// A save that cannot finish (the name is taken by a folder) leaves it as it was and says so,
// with no temporary file left behind.
TEST_F(TextFileTest, FailedSaveLeavesTheOldFileWhole) {
    std::filesystem::create_directories("name.txt/inside");
    EXPECT_FALSE(m1::ReplaceFileSafely("name.txt", "new\r\n"));
    EXPECT_TRUE(std::filesystem::is_directory("name.txt/inside"));
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"base", "name.txt"}));
}

// A link planted under a name the old saves used leads nowhere: the temporary file is always
// a new one, so the file outside the folder keeps its bytes.
TEST_F(TextFileTest, SaveNeverWritesThroughAPlantedLink) {
    const auto outside =
        std::filesystem::temp_directory_path() / ("brivlo-outside-" + folder_.filename().string());
    { std::ofstream(outside, std::ios::binary) << "outside"; }
    std::filesystem::create_symlink(outside, "name.txt.new");
    EXPECT_TRUE(m1::ReplaceFileSafely("name.txt", "\xC8\xE2\xE0\xED\r\n"));
    EXPECT_EQ(Slurp(outside), "outside");
    EXPECT_EQ(Slurp("name.txt"), "\xC8\xE2\xE0\xED\r\n");
    std::filesystem::remove(outside);
}

// A name.txt that is a link stays a link; the file it points to gets the new names.
TEST_F(TextFileTest, SaveThroughALinkReplacesItsTarget) {
    std::filesystem::create_directory("kept");
    WriteRawFile("kept/names.txt", "old\r\n");
    std::filesystem::create_symlink("kept/names.txt", "name.txt");
    EXPECT_TRUE(m1::ReplaceFileSafely("name.txt", "new\r\n"));
    EXPECT_TRUE(std::filesystem::is_symlink("name.txt"));
    EXPECT_EQ(Slurp("kept/names.txt"), "new\r\n");
    EXPECT_EQ(FolderEntries("kept"), (std::vector<std::string>{"names.txt"}));
}

// A save replaces only a regular file: a FIFO, a device node, a link to either and a chain of
// links that never ends are left as they were, and nothing is made beside them. (The system's
// /dev/null is only linked to when the test does not run as root, which could replace it.)
TEST_F(TextFileTest, SaveLeavesWhatIsNoFileAlone) {
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    const bool asRoot = ::mknod("device", S_IFCHR | 0666, makedev(1, 3)) == 0;
    std::filesystem::create_symlink("loop-b", "loop-a");
    std::filesystem::create_symlink("loop-a", "loop-b");
    std::vector<std::pair<std::string, std::string>> cases = {
        {"fifo", ""}, {"link to a fifo", "fifo"}, {"link loop", "loop-a"}};
    if (asRoot) {
        cases.push_back({"device", ""});
        cases.push_back({"link to a device", "device"});
    } else {
        cases.push_back({"link to /dev/null", "/dev/null"});
    }
    const auto before = FolderEntries();
    for (const auto& [path, linkTo] : cases) {
        SCOPED_TRACE(path);
        std::string target = path;
        if (!linkTo.empty()) {
            target = "name.txt";
            std::filesystem::create_symlink(linkTo, target);
        }
        struct stat old {};
        ASSERT_EQ(::lstat(target.c_str(), &old), 0);
        EXPECT_FALSE(m1::ReplaceFileSafely(target, "new\r\n"));
        struct stat now {};
        ASSERT_EQ(::lstat(target.c_str(), &now), 0);
        EXPECT_EQ(now.st_mode & S_IFMT, old.st_mode & S_IFMT);
        EXPECT_EQ(now.st_ino, old.st_ino);
        for (const char* node : {"fifo", "device"}) {
            struct stat info {};
            if (::lstat(node, &info) == 0) {
                EXPECT_FALSE(S_ISREG(info.st_mode)) << node << " was replaced";
            }
        }
        if (!linkTo.empty()) {
            std::filesystem::remove(target);
        }
        EXPECT_EQ(FolderEntries(), before);
    }
}

// Past the file-size limit the save fails instead of the process being killed, and nothing is
// left behind. The limit applies to a child process, so the test run keeps its own.
TEST_F(TextFileTest, SaveOverTheFileSizeLimitFailsQuietly) {
    WriteRawFile("name.txt", "old\r\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit small{};
        ::getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &small);
        const bool saved = m1::ReplaceFileSafely("name.txt", std::string(100, 'x'));
        ::_exit(saved ? 10 : 20);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 20);
    EXPECT_EQ(Slurp("name.txt"), "old\r\n");
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"base", "name.txt"}));
}

// LF, CR LF and a lone CR each end a line, also where the buffer ends between CR and LF; a line
// beyond the bound keeps only its start and the next line is read in full. The lines ended by
// a CR alone are counted, one at the very end of a buffer once the next byte (or the end of the
// file) shows it; a UTF-8 byte order mark is dropped only at the start of the file.
TEST_F(TextFileTest, LineEndsAndTheLineBound) {
    const size_t kBuffer = m1::LineReader::kMaxLineBytes;
    const std::string bom(m1::kUtf8ByteOrderMark);
    const std::string edge(kBuffer - 3, 'e');
    const std::string huge(kBuffer * 2 + 5, 'h');
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
        int cutLine = -1;  // the line that loses its end
        size_t loneCarriageReturns = 0;
        bool byteOrderMark = false;
    } cases[] = {
        {"lf", "a\nb\n", {"a", "b"}},
        {"crlf", "a\r\nb", {"a", "b"}},
        {"lone cr", "a\rb\r\rc", {"a", "b", "", "c"}, -1, 3},
        {"mixed", "a\r\n\nb\r\r\nc\n\r", {"a", "", "b", "", "c", ""}, -1, 2},
        {"cr lf across the buffer end", edge + "ab\r\nc", {edge + "ab", "c"}},
        {"cr at the buffer end", edge + "ab\rd", {edge + "ab", "d"}, -1, 1},
        {"cr at the buffer end, then a cr lf", edge + "ab\r\r\nd", {edge + "ab", "", "d"}, -1, 1},
        {"cr at the buffer end ends the file", edge + "ab\r", {edge + "ab"}, -1, 1},
        {"overlong", "x\r\n" + huge + "\r\ny", {"x", huge.substr(0, kBuffer), "y"}, 1},
        {"overlong ended by a lone cr", huge + "\ry", {huge.substr(0, kBuffer), "y"}, 0, 1},
        {"byte order mark", bom + "a\r\nb", {"a", "b"}, -1, 0, true},
        {"only a byte order mark", bom, {}, -1, 0, true},
        {"byte order mark, then a cr at the buffer end",
         bom + std::string(kBuffer - 4, 'e') + "\rx",
         {std::string(kBuffer - 4, 'e'), "x"},
         -1,
         1,
         true},
        {"byte order mark on the second line", "a\r\n" + bom + "b", {"a", bom + "b"}},
        {"byte order mark at the start of the second buffer",
         edge + "ab\n" + bom + "c",
         {edge + "ab", bom + "c"}},
        {"byte order mark cut short", "\xEF\xBB", {"\xEF\xBB"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRawFile("lines.txt", c.bytes);
        m1::LineReader reader("lines.txt");
        std::vector<std::string> lines;
        std::vector<bool> cut;
        std::string_view line;
        while (reader.NextLine(line)) {
            lines.emplace_back(line);
            cut.push_back(reader.LastLineWasCut());
        }
        EXPECT_EQ(lines, c.lines);
        for (size_t i = 0; i < cut.size(); ++i) {
            EXPECT_EQ(cut[i], static_cast<int>(i) == c.cutLine) << i;
        }
        EXPECT_EQ(reader.LoneCarriageReturns(), c.loneCarriageReturns);
        EXPECT_EQ(reader.HadByteOrderMark(), c.byteOrderMark);
    }
}

// Each line of a list is UTF-8 or Windows-1251 on its own, so a list edited in either encoding,
// or a Windows-1251 list with UTF-8 lines added, reads right; a byte order mark is no part of
// the first entry.
TEST_F(TextFileTest, ReadsUtf8AndMixedLines) {
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"utf-8", "Иван\r\nZoë\r\nŁukasz\r\n", {"Иван", "Zoë", "Łukasz"}},
        {"utf-8 with a byte order mark",
         std::string(m1::kUtf8ByteOrderMark) + "Ōta\r\nЁж",
         {"Ōta", "Ёж"}},
        {"mixed",
         "\xC8\xE2\xE0\xED\r\nZoë 😀\nplain\r\xA8\xE6\r\nПётр",
         {"Иван", "Zoë 😀", "plain", "Ёж", "Пётр"}},
        {"base list",
         "Общие знания|o1.txt:o2.txt:o3.txt\r\n\xCD\xE0\xF3\xEA\xE0|n1.txt\r\n",
         {"Общие знания|o1.txt:o2.txt:o3.txt", "Наука|n1.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRawFile("base/list.txt", c.bytes);
        const auto lines = m1::ReadTextLines("base\\list.txt");
        ASSERT_TRUE(lines);
        EXPECT_EQ(*lines, c.lines);
    }
}

// A FIFO, a device or a folder under the name of a list gives no lines at once (no waiting for
// a writer, no endless zeros).
TEST_F(TextFileTest, OnlyRegularFilesAreRead) {
    ASSERT_EQ(::mkfifo("fifo.txt", 0600), 0);
    std::filesystem::create_directory("folder.txt");
    for (const char* path : {"fifo.txt", "folder.txt", "/dev/zero"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(m1::ReadTextLines(path));
        m1::LineReader reader(path);
        EXPECT_FALSE(reader.IsOpen());
        EXPECT_EQ(reader.Error(), m1::LineReader::OpenError::NotRegularFile);
    }
}

// A read-only file is not replaced behind the player's back. Root may write any file, so when
// the tests run as root (as in CI) the save runs in a child as an unprivileged user, to whom
// the folder belongs: only the file's mode stands in the way.
TEST_F(TextFileTest, ReadOnlyFileIsLeftAsItIs) {
    constexpr uid_t kNobody = 65534;
    WriteRawFile("name.txt", "old\r\n");
    ASSERT_EQ(::chmod("name.txt", 0444), 0);
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        ASSERT_EQ(::chown(".", kNobody, kNobody), 0);
        ASSERT_EQ(::chown("name.txt", kNobody, kNobody), 0);
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (asRoot &&
            (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
             ::setresuid(kNobody, kNobody, kNobody) != 0)) {
            ::_exit(3);
        }
        ::_exit(m1::ReplaceFileSafely("name.txt", "new\r\n") ? 10 : 20);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    ASSERT_NE(WEXITSTATUS(status), 3) << "could not become an unprivileged user";
    EXPECT_EQ(WEXITSTATUS(status), 20) << "the read-only file was replaced";
    EXPECT_EQ(Slurp("name.txt"), "old\r\n");
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"base", "name.txt"}));
}

}  // namespace
