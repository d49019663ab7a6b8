#include "bases/TierDocument.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "authoring/FileBytes.h"

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    authoring::ReadFailure failure;
    return authoring::ReadFileBytes(path.string(), failure).value_or(std::string());
}

TEST(TierDocumentTest, EveryShippedFileComesBackByteForByte) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(BRIVLO_SOURCE_DIR "/base")) {
        const std::string name = entry.path().filename().string();
        if (name == "list.txt" || name == "CMakeLists.txt" || entry.path().extension() != ".txt") {
            continue;
        }
        const std::string bytes = ReadAll(entry.path());
        const bases::TierDocument doc = bases::TierDocument::FromBytes(bytes);
        EXPECT_FALSE(doc.Changed()) << name;
        EXPECT_EQ(doc.Bytes(), bytes) << name;
        ++files;
    }
    EXPECT_EQ(files, 21);
}

}  // namespace
