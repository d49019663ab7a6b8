#include "bases/AllOrNothingWrite.h"

#include <filesystem>

#include "engine/SafeSave.h"

namespace bases {
namespace {

// Puts back what the files held before they were written.
void Undo(const std::vector<FileWrite>& files, size_t written) {
    for (size_t i = written; i-- > 0;) {
        const FileWrite& file = files[i];
        if (file.before) {
            m1::ReplaceFileSafely(file.path, *file.before);
        } else {
            std::error_code ignored;
            std::filesystem::remove(m1::FileReplacedBySave(file.path), ignored);
        }
    }
}

// Writes the files in order; on a failure the ones before it are undone.
bool WriteFiles(const std::vector<FileWrite>& files, std::string& failedPath) {
    for (size_t i = 0; i < files.size(); ++i) {
        if (!m1::ReplaceFileSafely(files[i].path, files[i].bytes)) {
            failedPath = files[i].path;
            Undo(files, i);
            return false;
        }
    }
    return true;
}

m1::Problem NotWritten(const std::string& path) {
    return m1::Problem{path + ": не удаётся записать файл; папка оставлена как была"};
}

}  // namespace

m1::Result<> WriteAllOrNothing(const std::vector<FileWrite>& files,
                               const std::optional<FileWrite>& list) {
    std::string failedPath;
    if (!list) {
        if (!WriteFiles(files, failedPath)) {
            return NotWritten(failedPath);
        }
        return {};
    }
    // The other files are written while the list's temporary file is open, its contents on the
    // disk: the rename that follows is all that is left of the list's save.
    bool filesWritten = false;
    const bool saved = m1::ReplaceFileSafely(list->path, [&](int fd) {
        if (!m1::WriteAll(fd, list->bytes)) {
            return false;
        }
        filesWritten = WriteFiles(files, failedPath);
        return filesWritten;
    });
    if (saved) {
        return {};
    }
    if (filesWritten) {
        Undo(files, files.size());
    }
    return NotWritten(failedPath.empty() ? list->path : failedPath);
}

}  // namespace bases
