#include "engine/SaveFailure.h"

#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "engine/SafeSave.h"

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
            if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) {
                return "файл только для чтения";
            }
            return "нет права на запись в папку " + folder;
        case EROFS:
            return "диск, на котором лежит файл, доступен только для чтения";
        case ENOSPC:
            return "на диске не осталось места";
        case EDQUOT:
            return "исчерпана квота диска";
        case EFBIG:
            return "файл больше, чем позволяет система";
        case ENOENT:
        case ENOTDIR:
            return "нет папки " + folder;
        case ENAMETOOLONG:
            return "слишком длинное имя файла";
        case EIO:
            return "ошибка ввода-вывода на диске";
        default:
            return "ошибка системы " + std::to_string(error) + " (" + std::strerror(error) + ")";
    }
}

}  // namespace m1
