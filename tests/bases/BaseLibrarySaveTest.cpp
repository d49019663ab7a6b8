// The editor's save as a writer of a base folder: it holds the folder's lock, and while another
// program holds it the save says so and writes nothing.
#include <gtest/gtest.h>

#include "bases/BaseLibrary.h"
#include "engine/BaseFolderLock.h"
#include "tests/common/TempFolder.h"

namespace {

using testsupport::TempFolder;

// The test makes three kinds of unsaved change, then tries the save twice: once against a held
// folder, once after the folder is free. Both use one library object, so the refused save must
// leave the edits in it for the second.
TEST(BaseLibrarySaveTest, WaitsForAnotherWriterAndWritesNothingWhileItHoldsTheFolder) {
    TempFolder folder;
    const std::string tier = "1\r\n1.Вопрос?\r\n>Да\r\nНет\r\nМожет\r\nНикогда\r\n\r\n";
    folder.Write("list.txt", "Base|t1.txt:t2.txt:t3.txt\r\n");
    for (const char* name : {"t1.txt", "t2.txt", "t3.txt"}) {
        folder.Write(name, tier);
    }
    auto library = bases::BaseLibrary::OpenList(folder / "list.txt");
    ASSERT_TRUE(library) << library.ProblemText();
    bases::TierDocument edited = library->Document(folder / "t1.txt");
    edited.SetText(0, "Другой вопрос?");
    library->SetDocument(folder / "t1.txt", edited);
    // A new base has no files on disk yet. Its first one, novaya1.txt, may appear only with the
    // save that succeeds.
    const m1::Result<size_t> added = library->AddBase("Новая");
    ASSERT_TRUE(added) << added.ProblemText();

    {
        // The lock lives in this inner block; leaving it destroys the lock, which lets the later
        // Save() through.
        const m1::FileLock other = m1::LockBaseFolder(folder.path().string());
        ASSERT_TRUE(other.Held());
        // The short wait bounds the time spent on a lock that this same thread holds throughout.
        const m1::Result<> refused = library->Save(std::chrono::milliseconds(200));
        EXPECT_FALSE(refused);
        EXPECT_EQ(refused.ProblemText(), m1::BaseBusyText(folder.path().string()));
        EXPECT_EQ(folder.Read("t1.txt"), tier);
        EXPECT_EQ(folder.Read("list.txt"), "Base|t1.txt:t2.txt:t3.txt\r\n");
        EXPECT_FALSE(std::filesystem::exists(folder / "novaya1.txt"));
        EXPECT_TRUE(library->AnyChanged());
    }
    const m1::Result<> saved = library->Save();
    ASSERT_TRUE(saved) << saved.ProblemText();
    EXPECT_NE(folder.Read("t1.txt").find("Другой вопрос?"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(folder / "novaya1.txt"));
    EXPECT_FALSE(library->AnyChanged());
}

}  // namespace
