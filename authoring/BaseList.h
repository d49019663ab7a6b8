// base/list.txt as its author wrote it: one base per line, a display name, "|" and the three
// tier files separated by ":"; each entry keeps its line number for messages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace authoring {

struct BaseEntry {
    int32_t line = 0;
    std::string name;                // UTF-8, field 0 of the line
    std::vector<std::string> files;  // field 1 cut at ":"
    bool hasBar = false;             // whether the line holds a "|" at all
    int32_t bars = 0;
    std::string bytes;  // the line as it stands in the file, without its line end
};

struct BaseListFile {
    bool opened = false;
    std::vector<BaseEntry> entries;   // the lines that are not blank
    std::vector<int32_t> blankLines;  // listed by the game as nothing
    bool byteOrderMark = false;
    bool anyUtf8 = false;    // a line with bytes above 0x7F that is valid UTF-8
    bool anyCp1251 = false;  // one that is not
};

BaseListFile ReadBaseList(const std::string& nativePath);
// The same reading of a list's bytes held in memory.
BaseListFile ReadBaseListBytes(std::string bytes);

// The entry with this display name, compared as the player sees it.
std::optional<BaseEntry> FindBase(const BaseListFile& list, const std::string& name);

// The folder part of a path with its "/", or "" for a bare name.
std::string FolderOf(const std::string& path);

}  // namespace authoring
