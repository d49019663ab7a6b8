#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "EngineFixture.h"
#include "TextFile.h"

namespace {

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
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

// A save writes Windows-1251 bytes exactly as given and replaces the whole old file.
TEST_F(TextFileTest, WriteReplacesTheFileWithEncodedText) {
    WriteRawFile("name.txt", "a much longer old content\r\n");
    ASSERT_TRUE(m1::WriteTextFile("name.txt", "Иван\r\nЁж\r\n\r\n"));
    EXPECT_EQ(Slurp("name.txt"), "\xC8\xE2\xE0\xED\r\n\xA8\xE6\r\n\r\n");
    EXPECT_FALSE(std::filesystem::exists("name.txt.new"));
}

// A save that cannot finish leaves the old file whole and says so.
TEST_F(TextFileTest, FailedSaveLeavesTheOldFileWhole) {
    WriteRawFile("name.txt", "old\r\n");
    std::filesystem::create_directory("name.txt.new");  // the temporary file cannot be made
    EXPECT_FALSE(m1::WriteTextFile("name.txt", "new\r\n"));
    EXPECT_EQ(Slurp("name.txt"), "old\r\n");
}

// A read-only file is not replaced behind the player's back.
TEST_F(TextFileTest, ReadOnlyFileIsLeftAsItIs) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root may write any file";
    }
    WriteRawFile("name.txt", "old\r\n");
    chmod("name.txt", 0444);
    EXPECT_FALSE(m1::WriteTextFile("name.txt", "new\r\n"));
    EXPECT_EQ(Slurp("name.txt"), "old\r\n");
}

}  // namespace
