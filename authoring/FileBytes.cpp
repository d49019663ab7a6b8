#include "authoring/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace authoring {

std::optional<std::string> ReadFileBytes(const std::string& nativePath, ReadFailure& failure,
                                         size_t mostBytes) {
    failure = ReadFailure::None;
    const int fd = ::open(nativePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        failure =
            errno == ENOENT || errno == ENOTDIR ? ReadFailure::Missing : ReadFailure::Unreadable;
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        failure = ReadFailure::NotRegularFile;
        return std::nullopt;
    }
    std::string bytes;
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            failure = ReadFailure::Unreadable;
            break;
        }
        if (got == 0) {
            break;
        }
        if (bytes.size() + static_cast<size_t>(got) > mostBytes) {
            failure = ReadFailure::TooLarge;
            break;
        }
        bytes.append(chunk, static_cast<size_t>(got));
    }
    ::close(fd);
    if (failure != ReadFailure::None) {
        return std::nullopt;
    }
    return bytes;
}

const char* FailureText(ReadFailure failure) {
    switch (failure) {
        case ReadFailure::None:
            return "";
        case ReadFailure::Missing:
            return "нет такого файла";
        case ReadFailure::NotRegularFile:
            return "это не обычный файл";
        case ReadFailure::Unreadable:
            return "файл не читается";
        case ReadFailure::TooLarge:
            return "файл слишком велик";
    }
    return "";
}

}  // namespace authoring
