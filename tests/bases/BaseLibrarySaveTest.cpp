// The editor's save as a writer of a base folder: it holds the folder's lock, and while another
// program holds it the save says so and writes nothing.
#include <gtest/gtest.h>

#include "bases/BaseLibrary.h"
#include "engine/BaseFolderLock.h"
#include "tests/common/TempFolder.h"

namespace {

using testsupport::TempFolder;

TEST(BaseLibrarySaveTest, WaitsForAnotherWriterAndWritesNothingWhileItHoldsTheFolder) {
    TempFolder folder;
    const std::string tier = "1\r\n1.Вопрос?\r\n>Да\r\nНет\r\nМожет\r\nНикогда\r\n\r\n";
    folder.Write("list.txt", "Base|t1.txt:t2.txt:t3.txt\r\n");
    for (const char* name : {"t1.txt", "t2.txt", "t3.txt"}) {
        folder.Write(name, tier);
    }
    std::string failure;
    auto library = bases::BaseLibrary::OpenList(folder / "list.txt", failure);
    ASSERT_TRUE(library) << failure;
    bases::TierDocument edited = library->Document(folder / "t1.txt");
    edited.SetText(0, "Другой вопрос?");
    library->SetDocument(folder / "t1.txt", edited);
    ASSERT_TRUE(library->AddBase("Новая", failure)) << failure;

    {
        const m1::FileLock other = m1::LockBaseFolder(folder.path().string());
        ASSERT_TRUE(other.Held());
        EXPECT_FALSE(library->Save(failure, std::chrono::milliseconds(200)));
        EXPECT_EQ(failure, m1::BaseBusyText(folder.path().string()));
        EXPECT_EQ(folder.Read("t1.txt"), tier);
        EXPECT_EQ(folder.Read("list.txt"), "Base|t1.txt:t2.txt:t3.txt\r\n");
        EXPECT_FALSE(std::filesystem::exists(folder / "novaya1.txt"));
        EXPECT_TRUE(library->AnyChanged());
    }
    failure.clear();
    ASSERT_TRUE(library->Save(failure)) << failure;
    EXPECT_NE(folder.Read("t1.txt").find("Другой вопрос?"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(folder / "novaya1.txt"));
    EXPECT_FALSE(library->AnyChanged());
}

}  // namespace
