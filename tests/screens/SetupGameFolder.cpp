/*
 * Gives a test its own directory on disk and lets it plant and inspect files there. The file
 * helpers resolve names against the stored path, not the current folder. That current folder
 * belongs to the whole process, so nested fixtures must go in reverse order of creation.
 */
#include "tests/screens/SetupGameFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <fstream>
#include <iterator>

namespace setuptest {

GameFolder::GameFolder(bool withTestBase) : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "brivlo-setup-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern names the real folder only after this
    // call. On failure path_ stays empty, which tells the destructor to delete nothing.
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot create a temporary game folder";
        return;
    }
    path_ = pattern;
    if (withTestBase) {
        std::filesystem::copy(std::filesystem::path(BRIVLO_TEST_DATA_DIR) / "setup" / "base",
                              path_ / "base", std::filesystem::copy_options::recursive);
    }
    std::filesystem::current_path(path_);
}

GameFolder::~GameFolder() {
    std::error_code error;
    // Leave the folder before deleting it, so that the process does not stand in a removed
    // directory.
    std::filesystem::current_path(previous_, error);
    if (!path_.empty()) {
        // Undo what a test did to make saving fail, so that everything can be removed.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, error)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, error);
        }
        std::filesystem::remove_all(path_, error);
    }
}

void GameFolder::WriteBytes(const std::string& relativePath, const std::string& bytes) const {
    const auto file = path_ / relativePath;
    // An output stream creates no directories, so "base/x" needs base/ made first.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::optional<std::string> GameFolder::ReadBytes(const std::string& relativePath) const {
    std::ifstream in(path_ / relativePath, std::ios::binary);
    // A file that cannot be opened gives nullopt; an empty one gives an empty string.
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void GameFolder::WritePlayableTier(const std::string& name) const {
    WriteBytes("base/" + name, "1\r\n1.Q\r\n>a\r\nb\r\nc\r\nd\r\n\r\n");
}

std::string Cp1251(const std::string& utf8) {
    QStringEncoder encoder("windows-1251");
    const QByteArray bytes = encoder(QString::fromStdString(utf8));
    return bytes.toStdString();
}

}  // namespace setuptest
