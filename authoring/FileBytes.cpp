/*
 * Reads a file or the standard input whole into a string, up to a byte limit the caller sets. The
 * public readers share two steps: ReadInto opens the path and closes the descriptor again, and
 * ReadAll fills the string from a descriptor, which lets the standard input go through the same
 * loop. Inside, a failure travels as a ReadFailure; the public functions turn it into a Problem
 * with the path in front.
 */
#include "authoring/FileBytes.h"

#include <unistd.h>

#include <cerrno>

#include "engine/RegularFile.h"

namespace authoring {

namespace {

enum class ReadFailure { None, Missing, NotRegularFile, Unreadable, TooLarge };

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

m1::Problem ProblemOf(const std::string& nativePath, ReadFailure failure) {
    return m1::Problem{nativePath + ": " + FailureText(failure)};
}

// Appends to bytes until read returns 0, the end of the input. On failure bytes may hold the part
// read so far, so a caller uses it only after None.
ReadFailure ReadAll(int fd, size_t mostBytes, std::string& bytes) {
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        // A signal broke in before any byte came; nothing is lost, so read again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return ReadFailure::Unreadable;
        }
        if (got == 0) {
            return ReadFailure::None;
        }
        // Checked before the append, so the string is not grown past the limit; an input of
        // exactly mostBytes still passes.
        if (bytes.size() + static_cast<size_t>(got) > mostBytes) {
            return ReadFailure::TooLarge;
        }
        bytes.append(chunk, static_cast<size_t>(got));
    }
}

ReadFailure ReadInto(const std::string& nativePath, size_t mostBytes, std::string& bytes) {
    m1::OpenError error = m1::OpenError::None;
    const int fd = m1::OpenRegularFile(nativePath, error);
    if (fd < 0) {
        return error == m1::OpenError::Missing          ? ReadFailure::Missing
               : error == m1::OpenError::NotRegularFile ? ReadFailure::NotRegularFile
                                                        : ReadFailure::Unreadable;
    }
    const ReadFailure failure = ReadAll(fd, mostBytes, bytes);
    ::close(fd);
    return failure;
}

}  // namespace

m1::Result<std::string> ReadFileBytes(const std::string& nativePath, size_t mostBytes) {
    std::string bytes;
    if (const ReadFailure failure = ReadInto(nativePath, mostBytes, bytes);
        failure != ReadFailure::None) {
        return ProblemOf(nativePath, failure);
    }
    return bytes;
}

m1::Result<std::optional<std::string>> ReadFileBytesIfAny(const std::string& nativePath,
                                                          size_t mostBytes) {
    std::string bytes;
    const ReadFailure failure = ReadInto(nativePath, mostBytes, bytes);
    if (failure == ReadFailure::Missing) {
        // An empty optional means no file; a file of no bytes gives an optional holding an empty
        // string.
        return std::optional<std::string>();
    }
    if (failure != ReadFailure::None) {
        return ProblemOf(nativePath, failure);
    }
    return std::optional<std::string>(std::move(bytes));
}

m1::Problem MissingFileProblem(const std::string& nativePath) {
    return ProblemOf(nativePath, ReadFailure::Missing);
}

m1::Result<std::string> ReadStandardInput(const std::string& shownAs, size_t mostBytes) {
    std::string bytes;
    if (const ReadFailure failure = ReadAll(STDIN_FILENO, mostBytes, bytes);
        failure != ReadFailure::None) {
        return ProblemOf(shownAs, failure);
    }
    return bytes;
}

}  // namespace authoring
