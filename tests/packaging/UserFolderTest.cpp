/*
 * Checks how the launcher picks the player's game folder, how it brings a shipped base folder into
 * it, and what it concludes about the display from the environment. The update tests share one
 * pattern: the fixture ships a small base, a test edits either side, runs the update and compares
 * the resulting files byte for byte. The update takes a base to be new by what the player already
 * has and what earlier updates offered, so several tests need a first update before they change
 * anything. The folder and display rules are plain tables of inputs and expected answers.
 */
#include "userfolder/UserFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/BaseFolderLock.h"
#include "packaging/launcher/Display.h"
#include "tests/common/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// One row of the folder rule. A null pointer stands for an unset variable, which the table keeps
// apart from an empty one; an empty folder means that no usable place was found.
struct FolderCase {
    const char* xdgDataHome;
    const char* home;
    const char* folder;
};

class UserGameFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(UserGameFolderTest, FollowsTheDataHomeRule) {
    const FolderCase& c = GetParam();
    EXPECT_EQ(launcher::UserGameFolder(c.xdgDataHome, c.home), c.folder);
}

// An absolute data home wins, and its trailing slash is not doubled: "/data/home/" still gives
// "/data/home/brivlo". An unset, empty or relative data home falls back to .local/share under the
// home folder. When home is unset, empty or relative as well, the result is an empty string.
INSTANTIATE_TEST_SUITE_P(
    Variables, UserGameFolderTest,
    ::testing::Values(FolderCase{"/data/home", "/home/anya", "/data/home/brivlo"},
                      FolderCase{"/data/home/", "/home/anya", "/data/home/brivlo"},
                      FolderCase{nullptr, "/home/anya", "/home/anya/.local/share/brivlo"},
                      FolderCase{"", "/home/anya", "/home/anya/.local/share/brivlo"},
                      FolderCase{"relative/data", "/home/anya", "/home/anya/.local/share/brivlo"},
                      FolderCase{nullptr, nullptr, ""}, FolderCase{nullptr, "", ""},
                      FolderCase{"", "home/anya", ""}));

// A shipped base folder and a player's folder side by side in one temporary folder.
class UpdateUserFolderTest : public ::testing::Test {
  protected:
    // Ships two bases of three files each. One name is in Windows-1251 bytes that are not valid
    // UTF-8, the other is plain ASCII, so the tests cover both re-encoding and plain copying of
    // list lines.
    void SetUp() override {
        fs::create_directories(temp_.path() / "shipped");
        Ship("list.txt",
             "\xc8\xf1\xf2\xee\xf0\xe8\xff|h1.txt:h2.txt:h3.txt\r\n"  // «История»
             "Kino|k1.txt:k2.txt:k3.txt\r\n");
        for (const char* name : {"h1.txt", "h2.txt", "h3.txt", "k1.txt", "k2.txt", "k3.txt"}) {
            // The file's own name is part of its text, so no two shipped files are equal and a
            // copy under the wrong name would fail the comparison.
            Ship(name,
                 std::string("1\r\n1. question of ") + name + "\r\n>a\r\nb\r\nc\r\nd\r\n\r\n");
        }
    }

    // Writes into the shipped folder and replaces a file of that name, which is how a test plays
    // the next release. The name is simply appended to the path, so "../" climbs out of the
    // folder.
    void Ship(const std::string& name, const std::string& bytes) {
        temp_.Write("shipped/" + name, bytes);
    }
    launcher::FolderUpdate Start() {
        return launcher::UpdateUserFolder(temp_ / "shipped", temp_ / "user");
    }
    std::string User(const std::string& name) const { return temp_.Read("user/" + name); }
    // Creates the parent folder first, because some tests lay out the player's files before any
    // update has made user/base.
    void SetUser(const std::string& name, const std::string& bytes) {
        fs::create_directories((temp_.path() / "user" / name).parent_path());
        temp_.Write("user/" + name, bytes);
    }
    bool UserHas(const std::string& name) const { return fs::exists(temp_.path() / "user" / name); }
    std::string Shipped(const std::string& name) const { return temp_.Read("shipped/" + name); }

    // GoogleTest builds a new fixture object for each test, so no test sees the folders of
    // another.
    testsupport::TempFolder temp_;
};

TEST_F(UpdateUserFolderTest, FirstStartCopiesTheShippedBaseByteForByte) {
    const launcher::FolderUpdate update = Start();
    ASSERT_TRUE(update.done) << update.done.ProblemText();
    EXPECT_TRUE(update.notes.empty());
    EXPECT_EQ(update.basesAdded, 2);
    EXPECT_EQ(User("base/list.txt"), Shipped("list.txt"));
    for (const char* name : {"h1.txt", "h2.txt", "h3.txt", "k1.txt", "k2.txt", "k3.txt"}) {
        EXPECT_EQ(User(std::string("base/") + name), Shipped(name)) << name;
    }
    // Six question files and not seven: list.txt is written too but is not reported among the
    // copied files.
    EXPECT_EQ(update.copied.size(), 6u);

    // Nothing is missing on the next start: nothing is written.
    const launcher::FolderUpdate again = Start();
    ASSERT_TRUE(again.done);
    EXPECT_EQ(again.basesAdded, 0);
    EXPECT_TRUE(again.copied.empty());
    EXPECT_EQ(User("base/list.txt"), Shipped("list.txt"));
}

TEST_F(UpdateUserFolderTest, ANewlyShippedBaseJoinsWithoutTouchingTheUsersFiles) {
    ASSERT_TRUE(Start().done);
    // The player's own base, an edited shipped question, the remembered names; the list's last
    // line has no line end.
    const std::string ownList = Shipped("list.txt") + "Mine|m1.txt:m2.txt:m3.txt";
    SetUser("base/list.txt", ownList);
    SetUser("base/m1.txt", "own");
    SetUser("base/h2.txt", "edited by the player");
    SetUser("name.txt", "Anya\r\nBorya\r\n\r\n");
    // The next version ships a third base.
    Ship("list.txt", Shipped("list.txt") + "Sport|s1.txt:s2.txt:s3.txt\r\n");
    for (const char* name : {"s1.txt", "s2.txt", "s3.txt"}) {
        Ship(name, std::string("sport ") + name);
    }

    const launcher::FolderUpdate update = Start();
    ASSERT_TRUE(update.done) << update.done.ProblemText();
    EXPECT_EQ(update.basesAdded, 1);
    // The player's last line had no line end, so one is put in before the added line; otherwise
    // "m3.txt" and "Sport" would run together. The text before it stays as the player left it.
    EXPECT_EQ(User("base/list.txt"), ownList + "\r\nSport|s1.txt:s2.txt:s3.txt\r\n");
    EXPECT_EQ(User("base/s2.txt"), "sport s2.txt");
    EXPECT_EQ(User("base/m1.txt"), "own");
    EXPECT_EQ(User("base/h2.txt"), "edited by the player");
    EXPECT_EQ(User("name.txt"), "Anya\r\nBorya\r\n\r\n");
    // Only the new base's files are listed, in the order of its line. The edited h2.txt differs
    // from the shipped one and is still not copied again.
    EXPECT_EQ(update.copied,
              (std::vector<std::string>{"base/s1.txt", "base/s2.txt", "base/s3.txt"}));
}

TEST_F(UpdateUserFolderTest, ABaseThePlayerTookOutStaysOut) {
    ASSERT_TRUE(Start().done);
    // The first update has already offered both bases, so a base missing from this list counts as
    // removed by the player, not as new.
    SetUser("base/list.txt", "Kino|k1.txt:k2.txt:k3.txt\r\n");
    fs::remove(temp_.path() / "user/base/h1.txt");
    fs::remove(temp_.path() / "user/base/k3.txt");

    const launcher::FolderUpdate update = Start();
    ASSERT_TRUE(update.done);
    EXPECT_EQ(User("base/list.txt"), "Kino|k1.txt:k2.txt:k3.txt\r\n");
    EXPECT_FALSE(UserHas("base/h1.txt"));               // its base is gone from the list
    EXPECT_EQ(User("base/k3.txt"), Shipped("k3.txt"));  // a listed base gets its file back
}

// No update ran before, so both shipped bases are candidates. Kino needs k2.txt, which the player
// already has with other contents, so the whole base is skipped rather than overwriting that file
// or mixing two sets of questions.
TEST_F(UpdateUserFolderTest, ABaseWhoseFileThePlayerHasDifferentlyIsLeftOut) {
    SetUser("base/list.txt", "Mine|k2.txt:x.txt:y.txt\r\n");
    SetUser("base/k2.txt", "the player's own k2");
    SetUser("base/h1.txt", Shipped("h1.txt"));  // the same bytes are no obstacle

    const launcher::FolderUpdate update = Start();
    ASSERT_TRUE(update.done);
    EXPECT_EQ(update.basesAdded, 1);
    EXPECT_EQ(User("base/list.txt"),
              "Mine|k2.txt:x.txt:y.txt\r\n\xc8\xf1\xf2\xee\xf0\xe8\xff|h1.txt:h2.txt:h3.txt\r\n");
    EXPECT_EQ(User("base/k2.txt"), "the player's own k2");
    // The clash is on the second file, yet the first is absent too: a base that is left out leaves
    // no partial copy behind.
    EXPECT_FALSE(UserHas("base/k1.txt"));
    // Leaving a base out is not a failure: the update still reports done, and one note names both
    // the base and the file in the way.
    ASSERT_EQ(update.notes.size(), 1u);
    EXPECT_NE(update.notes[0].find("база «Kino» не добавлена"), std::string::npos)
        << update.notes[0];
    EXPECT_NE(update.notes[0].find("k2.txt"), std::string::npos) << update.notes[0];
}

TEST_F(UpdateUserFolderTest, LinesJoinAUtf8ListInUtf8) {
    SetUser("base/list.txt", "\xd0\x9c\xd0\xbe\xd1\x8f|m1.txt:m2.txt:m3.txt\n");  // «Моя», LF only
    ASSERT_TRUE(Start().done);
    // The added name is converted to the encoding of the player's list: the byte c8 becomes d0 98,
    // and so on. The old line keeps its bare LF while the added lines end in CRLF.
    EXPECT_EQ(User("base/list.txt"),
              "\xd0\x9c\xd0\xbe\xd1\x8f|m1.txt:m2.txt:m3.txt\n"
              "\xd0\x98\xd1\x81\xd1\x82\xd0\xbe\xd1\x80\xd0\xb8\xd1\x8f|h1.txt:h2.txt:h3.txt\r\n"
              "Kino|k1.txt:k2.txt:k3.txt\r\n");
}

TEST_F(UpdateUserFolderTest, NoShippedFileIsWrittenOutsideTheBaseFolder) {
    // shipped/../escape.txt exists, and user/base/../escape.txt must not come to be.
    Ship("list.txt", "Escape|..\\escape.txt:k2.txt:k3.txt\r\nKino|k1.txt:k2.txt:k3.txt\r\n");
    // The file really exists at the place the list line points to, so the base is refused for its
    // path and not because a file is missing. The other base in the same list is still added.
    Ship("../escape.txt", "x");
    const launcher::FolderUpdate update = Start();
    ASSERT_TRUE(update.done);
    EXPECT_EQ(User("base/list.txt"), "Kino|k1.txt:k2.txt:k3.txt\r\n");
    EXPECT_FALSE(UserHas("escape.txt"));
}

TEST_F(UpdateUserFolderTest, FailuresNameTheirCause) {
    fs::remove(temp_.path() / "shipped/list.txt");
    launcher::FolderUpdate update = Start();
    EXPECT_FALSE(update.done);
    EXPECT_NE(update.done.ProblemText().find("list.txt"), std::string::npos)
        << update.done.ProblemText();
    // Without a shipped list the update stops before it creates the player's base folder.
    EXPECT_FALSE(UserHas("base"));

    Ship("list.txt", "Kino|k1.txt:k2.txt:k3.txt\r\n");
    // A regular file stands where a parent folder would be needed, so creating the folder below it
    // must fail.
    temp_.Write("a file", "");
    update = launcher::UpdateUserFolder(temp_ / "shipped", temp_ / "a file/brivlo");
    EXPECT_FALSE(update.done);
    EXPECT_NE(update.done.ProblemText().find("не удаётся создать папку"), std::string::npos)
        << update.done.ProblemText();
}

// A base the player took out, as a later release ships it: whether it comes back.
struct ReleaseCase {
    const char* kinoLine;  // the shipped list.txt line of the base the player took out
    bool comesBack;
};

// The fixture already derives from the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class LaterReleaseTest : public UpdateUserFolderTest,
                         public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(LaterReleaseTest, ABaseIsNewOnlyWithAFileNewToThePlayer) {
    ASSERT_TRUE(Start().done);
    const std::string ownList = "\xc8\xf1\xf2\xee\xf0\xe8\xff|h1.txt:h2.txt:h3.txt\r\n";
    SetUser("base/list.txt", ownList);  // Kino taken out
    Ship("list.txt", "\xc8\xf1\xf2\xee\xf0\xe8\xff|h1.txt:h2.txt:h3.txt\r\n" +
                         std::string(GetParam().kinoLine) + "\r\n");
    // The new file is shipped in each case, but only the last case names it in list.txt, so its
    // mere presence must not bring the base back.
    Ship("k4.txt", "1\r\n1. a new file\r\n>a\r\nb\r\nc\r\nd\r\n\r\n");

    const launcher::FolderUpdate update = Start();
    ASSERT_TRUE(update.done) << update.done.ProblemText();
    EXPECT_EQ(update.basesAdded, GetParam().comesBack ? 1 : 0);
    EXPECT_EQ(User("base/list.txt"),
              GetParam().comesBack ? ownList + GetParam().kinoLine + "\r\n" : ownList);
}

// The set of files decides, not the line's text: a new name or another order of k1, k2 and k3 is
// still the base the player removed. With k4.txt in place of k3.txt one file is new to the player,
// so the base is added again.
INSTANTIATE_TEST_SUITE_P(Releases, LaterReleaseTest,
                         ::testing::Values(ReleaseCase{"Kino|k1.txt:k2.txt:k3.txt", false},
                                           ReleaseCase{"\xca\xe8\xed\xee|k1.txt:k2.txt:k3.txt",
                                                       false},  // renamed «Кино»
                                           ReleaseCase{"Kino|k3.txt:k1.txt:k2.txt", false},
                                           ReleaseCase{"Kino|k1.txt:k2.txt:k4.txt", true}));

TEST_F(UpdateUserFolderTest, TheFirstFormOfShippedBasesIsStillRead) {
    // An older launcher remembered each base by its whole list.txt line.
    SetUser(".shipped-bases",
            "\xc8\xf1\xf2\xee\xf0\xe8\xff|h1.txt:h2.txt:h3.txt\nKino|k1.txt:k2.txt:k3.txt\n");
    SetUser("base/list.txt", "Mine|m1.txt:m2.txt:m3.txt\r\n");
    // The base now has another name but the same three files. Comparing whole lines would take it
    // for new, so the remembered lines have to be read for their file names.
    Ship("list.txt", "\xca\xe8\xed\xee \xe8 \xec\xf3\xe7\xfb\xea\xe0|k1.txt:k2.txt:k3.txt\r\n");

    const launcher::FolderUpdate update = Start();
    ASSERT_TRUE(update.done) << update.done.ProblemText();
    EXPECT_EQ(update.basesAdded, 0);
    EXPECT_EQ(User("base/list.txt"), "Mine|m1.txt:m2.txt:m3.txt\r\n");
    EXPECT_FALSE(UserHas("base/k1.txt"));
}

TEST_F(UpdateUserFolderTest, WaitsForAnotherWriterOfTheBaseFolder) {
    ASSERT_TRUE(Start().done);
    Ship("list.txt", Shipped("list.txt") + "Sport|k1.txt:k2.txt:s3.txt\r\n");
    Ship("s3.txt", "sport");
    const std::string before = User("base/list.txt");
    {
        // The lock lives until the end of this block. While it is held the update reports the busy
        // text and changes neither the list nor the files; once it is gone, the same update adds
        // the base.
        const m1::FileLock editor = m1::LockBaseFolder(temp_ / "user/base");
        ASSERT_TRUE(editor.Held());
        const launcher::FolderUpdate update = Start();
        EXPECT_FALSE(update.done);
        EXPECT_EQ(update.done.ProblemText(), m1::BaseBusyText(temp_ / "user/base"));
        EXPECT_EQ(User("base/list.txt"), before);
        EXPECT_FALSE(UserHas("base/s3.txt"));
    }
    const launcher::FolderUpdate update = Start();
    ASSERT_TRUE(update.done) << update.done.ProblemText();
    EXPECT_EQ(update.basesAdded, 1);

    // A folder planted under the lock file's name is no writer at work.
    fs::remove(temp_.path() / "user/base/list.txt.lock");
    fs::create_directory(temp_.path() / "user/base/list.txt.lock");
    const launcher::FolderUpdate planted = Start();
    EXPECT_FALSE(planted.done);
    EXPECT_NE(planted.done.ProblemText().find("не обычный файл"), std::string::npos)
        << planted.done.ProblemText();
}

// One row of the environment and the two answers. They differ where a platform lets the game run
// but puts no window before anyone, as with "offscreen".
struct DisplayCase {
    const char* display;
    const char* wayland;
    const char* platform;
    bool gameHasDisplay;
    bool someoneSees;
};

class DisplayTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayTest, FollowsTheEnvironment) {
    const DisplayCase& c = GetParam();
    const launcher::DisplayEnvironment environment{c.display, c.wayland, c.platform};
    EXPECT_EQ(launcher::GameHasDisplay(environment), c.gameHasDisplay);
    EXPECT_EQ(launcher::SomeoneSeesWindows(environment), c.someoneSees);
}

// A named platform must match its own variable: "xcb" with only a Wayland display fails, and so
// does "wayland" with only ":0". Options after a colon do not matter, so "xcb:nograb" counts as
// "xcb". "offscreen" and "linuxfb" need neither variable, and even with ":0" set "offscreen" shows
// nothing. Empty strings count as unset.
INSTANTIATE_TEST_SUITE_P(Environments, DisplayTest,
                         ::testing::Values(DisplayCase{nullptr, nullptr, nullptr, false, false},
                                           DisplayCase{"", "", "", false, false},
                                           DisplayCase{":0", nullptr, nullptr, true, true},
                                           DisplayCase{nullptr, "wayland-0", nullptr, true, true},
                                           DisplayCase{nullptr, "wayland-0", "xcb", false, false},
                                           DisplayCase{":0", nullptr, "wayland", false, false},
                                           DisplayCase{":0", nullptr, "xcb:nograb", true, true},
                                           DisplayCase{nullptr, nullptr, "offscreen", true, false},
                                           DisplayCase{":0", nullptr, "offscreen", true, false},
                                           DisplayCase{nullptr, nullptr, "linuxfb", true, false}));

}  // namespace
