// base\list.txt as the game reads it: one base per line, a display name, "|" and the tier file
// list, whose names are separated by ":"; further fields are ignored and nothing is trimmed. A
// line that looks blank on screen (LineLooksBlank), whatever blanks it holds, is no base and is
// not listed. The players' selection and the authors' tools read the list through this, so that
// the tools say of a list what the game does with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace m1 {

struct BaseEntry {
    int32_t line = 0;                // 1-based
    std::string name;                // UTF-8, field 0 of the line
    std::string fileList;            // UTF-8, field 1 as written: the tier files and their ":"
    std::vector<std::string> files;  // field 1 cut at ":"; empty without a "|"
    bool hasBar = false;             // whether the line holds a "|" at all
    int32_t bars = 0;
    std::string bytes;  // the line as it stands in the file, without its line end
};

struct BaseListFile {
    bool opened = false;
    std::vector<BaseEntry> entries;   // the bases, in the order of the file
    std::vector<int32_t> blankLines;  // the lines the game does not list
    bool byteOrderMark = false;
    bool anyUtf8 = false;    // a line with bytes above 0x7F that is valid UTF-8
    bool anyCp1251 = false;  // one that is not
};

// nativePath is a path of this system ("base/list.txt"); nothing is opened but a regular file.
BaseListFile ReadBaseList(const std::string& nativePath);
// The same reading of a list's bytes held in memory.
BaseListFile ReadBaseListBytes(std::string bytes);

}  // namespace m1
