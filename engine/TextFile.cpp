#include "TextFile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "Cp1251.h"
#include "LineReader.h"

namespace m1 {

std::string NativePath(std::string_view gamePath) {
    std::string path(gamePath);
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    return path;
}

std::optional<std::vector<std::string>> ReadTextLines(std::string_view gamePath) {
    LineReader reader(NativePath(gamePath));
    if (!reader.IsOpen()) {
        return std::nullopt;
    }
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.NextLine(line)) {
        lines.push_back(DecodeCp1251(line));
    }
    return lines;
}

bool WriteTextFile(std::string_view gamePath, std::string_view text) {
    const std::filesystem::path target(NativePath(gamePath));
    std::filesystem::path temporary = target;
    temporary += ".new";
    const std::string bytes = EncodeCp1251(text);

    // A file the player has made read-only stays as it is, although the folder would let a
    // rename replace it.
    std::error_code error;
    if (std::filesystem::exists(target, error)) {
        std::FILE* probe = std::fopen(target.c_str(), "ab");
        if (!probe) {
            return false;
        }
        std::fclose(probe);
    }

    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = std::fflush(file) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (written) {
        std::filesystem::rename(temporary, target, error);
    }
    if (!written || error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace m1
