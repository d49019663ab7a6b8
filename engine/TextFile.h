// Whole-file reads and writes of the game's Windows-1251 text files (name.txt, base\list.txt).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m1 {

// Game paths use "\" between folders ("base\list.txt"); this gives the path to open here.
std::string NativePath(std::string_view gamePath);

// The lines of the file as UTF-8, without line ends (LF, CR LF or CR); nothing when it is not a
// regular file that can be read. A line longer than LineReader::kMaxLineBytes loses its end.
std::optional<std::vector<std::string>> ReadTextLines(std::string_view gamePath);

// Replaces the file with text (UTF-8, line breaks as CR LF already) encoded as Windows-1251.
// The save never leaves a half-written file and never writes through a planted link (see
// ReplaceFileSafely). Returns false when the file was not replaced.
bool WriteTextFile(std::string_view gamePath, std::string_view text);

}  // namespace m1
