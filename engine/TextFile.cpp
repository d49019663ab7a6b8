#include "engine/TextFile.h"

#include "engine/Cp1251.h"
#include "engine/LineReader.h"
#include "engine/SafeSave.h"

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
    return ReplaceFileSafely(NativePath(gamePath), EncodeCp1251(text));
}

}  // namespace m1
