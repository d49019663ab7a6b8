/*
 * Turns a game path into one to open here, then gathers the file's lines as owned UTF-8 strings.
 */
#include "engine/TextFile.h"

#include "engine/LineReader.h"
#include "engine/TextEncoding.h"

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
        // DecodeGameLine returns an owned string, so the stored lines outlive the reader's view.
        lines.push_back(DecodeGameLine(line));
    }
    return lines;
}

}  // namespace m1
