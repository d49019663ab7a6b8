// The library's files as the disk has them: UTF-16 and files that are no text, missing tier
// files, files another program wrote meanwhile, and the temporary files of killed saves.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "bases/BaseLibrary.h"
#include "bases/DiskText.h"
#include "bases/LeftoverSaves.h"
#include "engine/Cp1251.h"
#include "tests/common/TempFolder.h"

namespace {

using bases::BaseLibrary;
using bases::TextForm;
using testsupport::TempFolder;
using State = BaseLibrary::FileState;

// A tier file in the layout the tests rely on: the count line, then numbered questions with four
// answers each, ">" before the right one. The second question lets a test see that an edit of the
// first leaves the rest in place.
const std::string kTier =
    "2\r\n1.Столица Франции?\r\n>Париж\r\nЛион\r\nНицца\r\nБрест\r\n\r\n"
    "2.Сколько лап у кошки?\r\nТри\r\n>Четыре\r\nПять\r\nШесть\r\n\r\n";

// Encodes UTF-8 as UTF-16 with its byte order mark, low byte first when little is true. The input
// must be valid UTF-8: the lead byte alone decides how many bytes are read, and nothing checks
// that they are there.
std::string Utf16(const std::string& utf8, bool little) {
    std::u16string units;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        uint32_t code = c;
        size_t length = 1;
        // Tested from the longest form down, because a four-byte lead such as 0xF0 also passes the
        // tests for 0xE0 and 0xC0. The mask keeps the payload bits of the lead byte.
        if (c >= 0xF0) {
            code = c & 0x07;
            length = 4;
        } else if (c >= 0xE0) {
            code = c & 0x0F;
            length = 3;
        } else if (c >= 0xC0) {
            code = c & 0x1F;
            length = 2;
        }
        // Each following byte adds six bits. For «П», D0 9F, the lead leaves 0x10, and (0x10 << 6)
        // | 0x1F is U+041F.
        for (size_t k = 1; k < length; ++k) {
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        i += length;
        // Past U+FFFF a character needs a pair of surrogates. U+1F600 less 0x10000 is 0xF600: its
        // upper bits, 0x3D, give D83D and its lower ten, 0x200, give DE00.
        if (code >= 0x10000) {
            units += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(code);
        }
    }
    std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t unit : units) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        // Bytes are placed by hand, so the result does not depend on the byte order of the machine
        // running the test.
        bytes += little ? low : high;
        bytes += little ? high : low;
    }
    return bytes;
}

TEST(DiskTextTest, TellsTextUtf16AndWhatIsNoText) {
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        const char* name;
        std::string raw;
        TextForm form;
        std::string bytes;  // for Utf16; the raw bytes otherwise
    };
    // UTF-16 counts as such only with its mark, whole units and paired surrogates. The UTF-32 row
    // starts with the same two bytes as the UTF-16 LE mark and must still be refused. Accepted
    // UTF-16 comes back as UTF-8 with a BOM in front.
    const std::vector<Case> cases = {
        {"Windows-1251", m1::EncodeCp1251(kTier), TextForm::Text, {}},
        {"UTF-8", kTier, TextForm::Text, {}},
        {"UTF-16 LE", Utf16(kTier, true), TextForm::Utf16, bom + kTier},
        {"UTF-16 BE", Utf16(kTier, false), TextForm::Utf16, bom + kTier},
        {"UTF-16 with a pair", Utf16("1\r\n1.\xF0\x9F\x98\x80?\r\n", true), TextForm::Utf16,
         bom + "1\r\n1.\xF0\x9F\x98\x80?\r\n"},
        {"UTF-16 cut in a unit", Utf16(kTier, true) + "x", TextForm::NotText, {}},
        {"UTF-16 lone surrogate",
         std::string("\xFF\xFE\x00\xD8\x41\x00", 6),
         TextForm::NotText,
         {}},
        {"UTF-16 without its mark", Utf16(kTier, true).substr(2), TextForm::NotText, {}},
        {"UTF-32", std::string("\xFF\xFE\0\0\x31\0\0\0", 8), TextForm::NotText, {}},
        {"a NUL byte", std::string("1\r\n1.a\0b\r\n", 10), TextForm::NotText, {}},
        {"a control byte", "PK\x03\x04 archive", TextForm::NotText, {}},
        {"tabs, form feed, DOS end mark", "1\r\n1.a\tb\f\x1A", TextForm::Text, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bases::DiskText text = bases::ReadDiskText(c.raw);
        EXPECT_EQ(text.form, c.form);
        // Text and NotText both hand back the raw bytes untouched, so the encoding of plain text
        // is left for the caller to settle.
        EXPECT_EQ(text.bytes, c.form == TextForm::Utf16 ? c.bytes : c.raw);
    }
}

// Gives every test a folder with one base of three equal tier files in Windows-1251. Tests replace
// or remove files first and then call Open, or open first to play another program's changes.
class BaseFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder.Write("list.txt", "Общие|t1.txt:t2.txt:t3.txt\r\n");
        for (const char* name : {"t1.txt", "t2.txt", "t3.txt"}) {
            folder.Write(name, m1::EncodeCp1251(kTier));
        }
    }
    BaseLibrary Open() {
        // The check is EXPECT because ASSERT returns without a value and cannot stand in a
        // function that returns one. After a failure the test goes on with an empty library.
        m1::Result<BaseLibrary> library = BaseLibrary::OpenList(folder / "list.txt");
        EXPECT_TRUE(library) << library.ProblemText();
        return std::move(library).ValueOr(BaseLibrary());
    }
    // An edit of the first question of a tier file.
    static void Edit(BaseLibrary& library, const std::string& path, const std::string& text) {
        // The document is a copy, so the edit reaches the library only through SetDocument.
        bases::TierDocument document = library.Document(path);
        document.SetText(0, text);
        library.SetDocument(path, document);
    }

    TempFolder folder;
};

TEST_F(BaseFilesTest, Utf16IsReadAndSavedAsUtf8) {
    folder.Write("t2.txt", Utf16(kTier, true));
    BaseLibrary library = Open();
    const std::string path = folder / "t2.txt";
    ASSERT_EQ(library.Bases().size(), 1u);
    ASSERT_EQ(library.Document(path).Size(), 2u);
    EXPECT_EQ(library.Document(path).At(1).answers[1].text, "Четыре");
    EXPECT_EQ(library.StateOf(path), State::Utf16);
    EXPECT_FALSE(library.AnyChanged());  // opened, nothing is edited yet
    // The file is already listed for conversion although AnyChanged is false: being UTF-16 and
    // being edited are separate facts.
    EXPECT_EQ(library.Utf16ToWrite(), std::vector<std::string>{path});

    Edit(library, path, "Столица Италии?");
    const m1::Result<> done = library.Save();
    ASSERT_TRUE(done) << done.ProblemText();
    const std::string saved = folder.Read("t2.txt");
    EXPECT_NE(saved.find("1.Столица Италии?\r\n"), std::string::npos);
    // The unedited second question must be converted too, so it is looked for in UTF-8 as well.
    EXPECT_NE(saved.find(">Четыре\r\n"), std::string::npos);
    // Once saved, the file counts as an ordinary one and nothing is left to write.
    EXPECT_EQ(library.StateOf(path), State::Read);
    EXPECT_FALSE(library.AnyToWrite());
}

TEST_F(BaseFilesTest, AFileThatIsNoTextIsNeverWritten) {
    // The length 12 takes in the NUL, at which a bare literal would end.
    const std::string binary = std::string("2\r1.\0\x01\x02\n>x\r\n", 12) + "\x89PNG\r\n";
    folder.Write("t3.txt", binary);
    BaseLibrary library = Open();
    const std::string path = folder / "t3.txt";
    EXPECT_EQ(library.StateOf(path), State::NotText);
    // Even such a file yields some questions, which Edit needs, since it changes question 0.
    ASSERT_GT(library.Document(path).Size(), 0u);
    Edit(library, path, "что-то");
    // The edit is accepted by SetDocument and yet counts neither as a change nor as something to
    // write.
    EXPECT_FALSE(library.FileChanged(path));
    EXPECT_FALSE(library.WouldWrite(path));
    // A real edit in another file gives Save work to do, so t3.txt is seen to be passed over
    // during an actual save.
    Edit(library, folder / "t1.txt", "Столица Италии?");
    const m1::Result<> saved = library.Save();
    ASSERT_TRUE(saved) << saved.ProblemText();
    EXPECT_EQ(folder.Read("t3.txt"), binary);
}

TEST_F(BaseFilesTest, AMissingTierFileIsNoEditAndASaveMakesIt) {
    std::filesystem::remove(folder.path() / "t3.txt");
    BaseLibrary library = Open();
    const std::string path = folder / "t3.txt";
    ASSERT_EQ(library.Bases().size(), 1u);
    EXPECT_EQ(library.StateOf(path), State::Missing);
    // AnyChanged speaks of edits, AnyToWrite of files a save would touch. A missing tier file sets
    // the second without the first.
    EXPECT_FALSE(library.AnyChanged());
    EXPECT_TRUE(library.AnyToWrite());
    const m1::Result<> saved = library.Save();
    ASSERT_TRUE(saved) << saved.ProblemText();
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_EQ(library.StateOf(path), State::Read);
    EXPECT_FALSE(library.AnyToWrite());
    EXPECT_EQ(folder.Read("t1.txt"), m1::EncodeCp1251(kTier));  // the others untouched
}

TEST_F(BaseFilesTest, AChangeByAnotherProgramIsSeenAndNeverSavedOver) {
    BaseLibrary library = Open();
    const std::string path = folder / "t1.txt";
    // One blank line more than the file as opened: the questions are the same, but the bytes
    // differ, and that counts as a change.
    const std::string theirs = m1::EncodeCp1251(kTier) + "\r\n";
    EXPECT_TRUE(library.ChangedOnDisk().empty());
    // Written again with the same bytes: no change.
    folder.Write("t1.txt", m1::EncodeCp1251(kTier));
    // Contents decide, not the time of writing, so a rewrite with equal bytes raises no alarm.
    EXPECT_TRUE(library.ChangedOnDisk().empty());

    folder.Write("t1.txt", theirs);
    EXPECT_EQ(library.ChangedOnDisk(), std::vector<std::string>{path});
    Edit(library, path, "Моя правка?");
    const m1::Result<> refused = library.Save();
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.ProblemText().find("изменён другой программой"), std::string::npos)
        << refused.ProblemText();
    // A refused save must leave the other program's bytes exactly as they were.
    EXPECT_EQ(folder.Read("t1.txt"), theirs);

    // Kept knowingly, the editor's version is saved over theirs.
    const m1::Result<> kept = library.KeepOwn(path);
    ASSERT_TRUE(kept) << kept.ProblemText();
    // KeepOwn takes the file's present state as known, which clears the change and lets the next
    // Save through.
    EXPECT_TRUE(library.ChangedOnDisk().empty());
    const m1::Result<> saved = library.Save();
    ASSERT_TRUE(saved) << saved.ProblemText();
    EXPECT_NE(folder.Read("t1.txt").find(m1::EncodeCp1251("Моя правка?")), std::string::npos);

    // The list, added to by another program, is read again with the new base's files.
    folder.Write("list.txt", "Общие|t1.txt:t2.txt:t3.txt\r\nНовая|t3.txt:t2.txt:t1.txt\r\n");
    // The list is watched like the tier files and is reported by its own path.
    EXPECT_EQ(library.ChangedOnDisk(), std::vector<std::string>{folder / "list.txt"});
    const m1::Result<bases::ListState> list = library.ReadListAgain();
    ASSERT_TRUE(list) << list.ProblemText();
    EXPECT_EQ(list->bases.size(), 2u);
    EXPECT_TRUE(library.ChangedOnDisk().empty());
}

// A file that cannot be read again (here a FIFO took its place) keeps its document, and the
// change stays to be seen; once it can be read, the reload takes it.
TEST_F(BaseFilesTest, AFileThatCannotBeReadAgainKeepsItsDocument) {
    BaseLibrary library = Open();
    const std::string path = folder / "t1.txt";
    // Taken before the reload, to prove afterwards that the failed attempt changed nothing in the
    // document.
    const std::string before = library.Document(path).At(0).text;
    std::filesystem::remove(path);
    // Opening a FIFO for reading normally waits for a writer, so a reload that did not check the
    // kind of file could hang here.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const m1::Result<> refused = library.Reload({path});
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.ProblemText().find("не обычный файл"), std::string::npos)
        << refused.ProblemText();
    ASSERT_TRUE(library.HasDocument(path));
    EXPECT_EQ(library.Document(path).At(0).text, before);
    EXPECT_EQ(library.StateOf(path), State::Read);
    // The failed reload must not mark the file as seen, or the change would be lost from view.
    EXPECT_EQ(library.ChangedOnDisk(), std::vector<std::string>{path});

    // The FIFO has to go first, so that the write below makes a regular file under that name.
    std::filesystem::remove(path);
    std::string theirs = kTier;
    // Both position and size are in bytes: «Франции» is 7 letters but 14 bytes, so the size is
    // taken from the string and not counted by hand.
    theirs.replace(theirs.find("Франции"), std::string("Франции").size(), "Италии");
    folder.Write("t1.txt", m1::EncodeCp1251(theirs));
    const m1::Result<> reloaded = library.Reload({path});
    ASSERT_TRUE(reloaded) << reloaded.ProblemText();
    EXPECT_EQ(library.Document(path).At(0).text, "Столица Италии?");
    EXPECT_TRUE(library.ChangedOnDisk().empty());
}

TEST_F(BaseFilesTest, LeftoversOfKilledSavesGoThoseHeldStay) {
    folder.Write("t1.txt.tmp-123456", "half");
    folder.Write("list.txt.tmp-9", "half");
    folder.Write("t2.txt.tmp-777", "a save under way");
    folder.Write("t2.txt.tmp-x1", "not of a save's naming");
    folder.Write("other.txt.tmp-5", "of no file of the base");
    // Stands in for a save still running. An flock lock belongs to the open file description, so
    // it also keeps out a second open of the file within this process. LOCK_NB makes a failure
    // show at once instead of waiting.
    const int held = ::open((folder / "t2.txt.tmp-777").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    const BaseLibrary library = Open();
    // Two go, one beside a tier file and one beside the list. The lock must still be held at this
    // point, so the descriptor is closed only afterwards.
    EXPECT_EQ(bases::RemoveLeftoverSaves(library), 2u);
    ::close(held);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "t1.txt.tmp-123456"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "list.txt.tmp-9"));
    // They stay for three different reasons: the first is locked, the second has "x1" where a save
    // writes digits, the third belongs to no file of the base.
    for (const char* kept : {"t2.txt.tmp-777", "t2.txt.tmp-x1", "other.txt.tmp-5"}) {
        EXPECT_TRUE(std::filesystem::exists(folder.path() / kept)) << kept;
    }
}

}  // namespace
