#include "packaging/launcher/UserFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/common/TempFolder.h"

namespace {

namespace fs = std::filesystem;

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
    void SetUp() override {
        fs::create_directories(temp_.path() / "shipped");
        Ship("list.txt",
             "\xc8\xf1\xf2\xee\xf0\xe8\xff|h1.txt:h2.txt:h3.txt\r\n"  // «История»
             "Kino|k1.txt:k2.txt:k3.txt\r\n");
        for (const char* name : {"h1.txt", "h2.txt", "h3.txt", "k1.txt", "k2.txt", "k3.txt"}) {
            Ship(name,
                 std::string("1\r\n1. question of ") + name + "\r\n>a\r\nb\r\nc\r\nd\r\n\r\n");
        }
    }

    void Ship(const std::string& name, const std::string& bytes) {
        temp_.Write("shipped/" + name, bytes);
    }
    launcher::FolderUpdate Start() {
        return launcher::UpdateUserFolder(temp_ / "shipped", temp_ / "user");
    }
    std::string User(const std::string& name) const { return temp_.Read("user/" + name); }
    void SetUser(const std::string& name, const std::string& bytes) {
        fs::create_directories((temp_.path() / "user" / name).parent_path());
        temp_.Write("user/" + name, bytes);
    }
    bool UserHas(const std::string& name) const { return fs::exists(temp_.path() / "user" / name); }
    std::string Shipped(const std::string& name) const { return temp_.Read("shipped/" + name); }

    testsupport::TempFolder temp_;
};

TEST_F(UpdateUserFolderTest, FirstStartCopiesTheShippedBaseByteForByte) {
    const launcher::FolderUpdate update = Start();
    ASSERT_TRUE(update.ok) << update.error;
    EXPECT_TRUE(update.notes.empty());
    EXPECT_EQ(update.basesAdded, 2);
    EXPECT_EQ(User("base/list.txt"), Shipped("list.txt"));
    for (const char* name : {"h1.txt", "h2.txt", "h3.txt", "k1.txt", "k2.txt", "k3.txt"}) {
        EXPECT_EQ(User(std::string("base/") + name), Shipped(name)) << name;
    }
    EXPECT_EQ(update.copied.size(), 6u);

    // Nothing is missing on the next start: nothing is written.
    const launcher::FolderUpdate again = Start();
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.basesAdded, 0);
    EXPECT_TRUE(again.copied.empty());
    EXPECT_EQ(User("base/list.txt"), Shipped("list.txt"));
}

TEST_F(UpdateUserFolderTest, ANewlyShippedBaseJoinsWithoutTouchingTheUsersFiles) {
    ASSERT_TRUE(Start().ok);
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
    ASSERT_TRUE(update.ok) << update.error;
    EXPECT_EQ(update.basesAdded, 1);
    EXPECT_EQ(User("base/list.txt"), ownList + "\r\nSport|s1.txt:s2.txt:s3.txt\r\n");
    EXPECT_EQ(User("base/s2.txt"), "sport s2.txt");
    EXPECT_EQ(User("base/m1.txt"), "own");
    EXPECT_EQ(User("base/h2.txt"), "edited by the player");
    EXPECT_EQ(User("name.txt"), "Anya\r\nBorya\r\n\r\n");
    EXPECT_EQ(update.copied,
              (std::vector<std::string>{"base/s1.txt", "base/s2.txt", "base/s3.txt"}));
}

TEST_F(UpdateUserFolderTest, ABaseThePlayerTookOutStaysOut) {
    ASSERT_TRUE(Start().ok);
    SetUser("base/list.txt", "Kino|k1.txt:k2.txt:k3.txt\r\n");
    fs::remove(temp_.path() / "user/base/h1.txt");
    fs::remove(temp_.path() / "user/base/k3.txt");

    const launcher::FolderUpdate update = Start();
    ASSERT_TRUE(update.ok);
    EXPECT_EQ(User("base/list.txt"), "Kino|k1.txt:k2.txt:k3.txt\r\n");
    EXPECT_FALSE(UserHas("base/h1.txt"));               // its base is gone from the list
    EXPECT_EQ(User("base/k3.txt"), Shipped("k3.txt"));  // a listed base gets its file back
}

TEST_F(UpdateUserFolderTest, ABaseWhoseFileThePlayerHasDifferentlyIsLeftOut) {
    SetUser("base/list.txt", "Mine|k2.txt:x.txt:y.txt\r\n");
    SetUser("base/k2.txt", "the player's own k2");
    SetUser("base/h1.txt", Shipped("h1.txt"));  // the same bytes are no obstacle

    const launcher::FolderUpdate update = Start();
    ASSERT_TRUE(update.ok);
    EXPECT_EQ(update.basesAdded, 1);
    EXPECT_EQ(User("base/list.txt"),
              "Mine|k2.txt:x.txt:y.txt\r\n\xc8\xf1\xf2\xee\xf0\xe8\xff|h1.txt:h2.txt:h3.txt\r\n");
    EXPECT_EQ(User("base/k2.txt"), "the player's own k2");
    EXPECT_FALSE(UserHas("base/k1.txt"));
    ASSERT_EQ(update.notes.size(), 1u);
    EXPECT_NE(update.notes[0].find("база «Kino» не добавлена"), std::string::npos)
        << update.notes[0];
    EXPECT_NE(update.notes[0].find("k2.txt"), std::string::npos) << update.notes[0];
}

TEST_F(UpdateUserFolderTest, LinesJoinAUtf8ListInUtf8) {
    SetUser("base/list.txt", "\xd0\x9c\xd0\xbe\xd1\x8f|m1.txt:m2.txt:m3.txt\n");  // «Моя», LF only
    ASSERT_TRUE(Start().ok);
    EXPECT_EQ(User("base/list.txt"),
              "\xd0\x9c\xd0\xbe\xd1\x8f|m1.txt:m2.txt:m3.txt\n"
              "\xd0\x98\xd1\x81\xd1\x82\xd0\xbe\xd1\x80\xd0\xb8\xd1\x8f|h1.txt:h2.txt:h3.txt\r\n"
              "Kino|k1.txt:k2.txt:k3.txt\r\n");
}

TEST_F(UpdateUserFolderTest, NoShippedFileIsWrittenOutsideTheBaseFolder) {
    // shipped/../escape.txt exists, and user/base/../escape.txt must not come to be.
    Ship("list.txt", "Escape|..\\escape.txt:k2.txt:k3.txt\r\nKino|k1.txt:k2.txt:k3.txt\r\n");
    Ship("../escape.txt", "x");
    const launcher::FolderUpdate update = Start();
    ASSERT_TRUE(update.ok);
    EXPECT_EQ(User("base/list.txt"), "Kino|k1.txt:k2.txt:k3.txt\r\n");
    EXPECT_FALSE(UserHas("escape.txt"));
}

TEST_F(UpdateUserFolderTest, FailuresNameTheirCause) {
    fs::remove(temp_.path() / "shipped/list.txt");
    launcher::FolderUpdate update = Start();
    EXPECT_FALSE(update.ok);
    EXPECT_NE(update.error.find("list.txt"), std::string::npos) << update.error;
    EXPECT_FALSE(UserHas("base"));

    Ship("list.txt", "Kino|k1.txt:k2.txt:k3.txt\r\n");
    temp_.Write("a file", "");
    update = launcher::UpdateUserFolder(temp_ / "shipped", temp_ / "a file/brivlo");
    EXPECT_FALSE(update.ok);
    EXPECT_NE(update.error.find("не удаётся создать папку"), std::string::npos) << update.error;
}

}  // namespace
