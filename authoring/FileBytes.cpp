#include "authoring/FileBytes.h"

#include <unistd.h>

#include <cerrno>

#include "engine/RegularFile.h"

namespace authoring {

std::optional<std::string> ReadFileBytes(const std::string& nativePath, ReadFailure& failure,
                                         size_t mostBytes) {
    failure = ReadFailure::None;
    m1::OpenError error = m1::OpenError::None;
    const int fd = m1::OpenRegularFile(nativePath, error);
    if (fd < 0) {
        failure = error == m1::OpenError::Missing          ? ReadFailure::Missing
                  : error == m1::OpenError::NotRegularFile ? ReadFailure::NotRegularFile
                                                           : ReadFailure::Unreadable;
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
