// Whole-file reads of the game's text files (base\list.txt is read as a list of bases by
// BaseList.h; name.txt has its own reader and save in NameFile.h, which keep what others wrote
// and lines too long to read). They are Windows-1251, as they have always been, or UTF-8: a
// reader tells the two apart line by line (see TextEncoding.h), so a file may even mix them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m1 {

// Game paths use "\" between folders ("base\list.txt"); this gives the path to open here.
std::string NativePath(std::string_view gamePath);

// The lines of the file as UTF-8, without line ends (LF, CR LF or CR) and without a UTF-8 byte
// order mark at its start; each line is decoded by DecodeGameLine. Nothing when it is not a
// regular file that can be read. A line longer than LineReader::kMaxLineBytes loses its end.
std::optional<std::vector<std::string>> ReadTextLines(std::string_view gamePath);

}  // namespace m1
