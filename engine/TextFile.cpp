#include "engine/TextFile.h"

#include <algorithm>

#include "engine/Cp1251.h"
#include "engine/LineReader.h"
#include "engine/SafeSave.h"
#include "engine/TextEncoding.h"

namespace m1 {
namespace {

// Whether a reader gives back exactly the text these Windows-1251 bytes hold: no line of them
// may pass for UTF-8 (a short one such as "Сё" can) and the file may not start like a byte
// order mark. Otherwise the UTF-8 text itself is the file that keeps every name.
bool ReadsBackAsWindows1251(std::string_view bytes) {
    if (bytes.starts_with(kUtf8ByteOrderMark)) {
        return false;
    }
    while (!bytes.empty()) {
        const size_t end = std::min(bytes.find_first_of("\r\n"), bytes.size());
        const std::string_view line = bytes.substr(0, end);
        if (ReadsAsUtf8(line)) {
            return false;
        }
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
    }
    return true;
}

}  // namespace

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
        lines.push_back(DecodeGameLine(line));
    }
    return lines;
}

bool WriteTextFile(std::string_view gamePath, std::string_view text) {
    if (FitsCp1251(text)) {
        std::string bytes = EncodeCp1251(text);
        if (ReadsBackAsWindows1251(bytes)) {
            return ReplaceFileSafely(NativePath(gamePath), bytes);
        }
    }
    return ReplaceFileSafely(NativePath(gamePath), text);
}

}  // namespace m1
