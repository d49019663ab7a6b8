/*
 * Maps an errno value to a phrase, with strerror for numbers not listed.
 */
#include "engine/SystemErrorText.h"

#include <cerrno>
#include <cstring>

namespace m1 {

std::string SystemErrorText(int error) {
    switch (error) {
        case ENOSPC:
            return "нет места на диске";
        case EDQUOT:
            return "исчерпана дисковая квота";
        case EFBIG:
            return "файл больше разрешённого размера";
        // SaveFailureText handles these two itself, telling a read-only file from a folder without
        // write permission, so they do not reach this case from there.
        case EACCES:
        case EPERM:
            return "нет прав доступа";
        case EROFS:
            return "файловая система только для чтения";
        case ENAMETOOLONG:
            return "слишком длинное имя";
        case ELOOP:
            return "символические ссылки замкнуты в петлю";
        default:
            // strerror follows the locale's LC_MESSAGES, which the program takes from the user.
            return std::strerror(error);
    }
}

}  // namespace m1
