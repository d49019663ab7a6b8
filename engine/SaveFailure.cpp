/*
 * Explains a failed save by looking at the file system again: first the kind of the target with
 * links followed, then error, with SystemErrorText for the rest.
 */
#include "engine/SaveFailure.h"

#include <unistd.h>
#include <cerrno>

#include "engine/SafeSave.h"
#include "engine/SystemErrorText.h"

namespace m1 {

std::string SaveFailureText(const std::string& nativePath, int error) {
    const std::string target = FileReplacedBySave(nativePath);
    const std::string folder = FolderOf(target);
    if (!IsRegularFileOrMissing(target)) {
        return "на его месте не обычный файл (папка, устройство или канал)";
    }
    switch (error) {
        case EACCES:
        case EPERM:
            // An existing file that refuses writing is itself the reason; otherwise the folder is
            // named.
            if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) {
                return "файл только для чтения";
            }
            return "нет права на запись в папку " + folder;
        case ENOENT:
        case ENOTDIR:
            return "нет папки " + folder;
        default:
            return SystemErrorText(error);
    }
}

}  // namespace m1
