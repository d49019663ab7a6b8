// base/list.txt as the tools write it: a base's line, the list with a new base at its end, and
// the file names a new base gets. The import writer and the editor make new bases with these.
#pragma once

#include <array>
#include <set>
#include <string>

namespace bases {

// Whether a display name can stand in the list: not blank, no "|" and no line break.
bool IsUsableBaseName(const std::string& name);

// A file name that stays in the list's folder: no folder part, not "." or "..".
bool IsPlainFileName(const std::string& name);

// folder + "/" + name, or name alone for an empty folder.
std::string Joined(const std::string& folder, const std::string& name);

// "Name|file1:file2:file3".
std::string BaseLine(const std::string& name, const std::array<std::string, 3>& files);

// The list's bytes with line added at the end, on a line of its own: in the list's encoding
// where the line fits it; a Windows-1251 list that must take a line outside it becomes UTF-8.
std::string ListWithBase(std::string listBytes, const std::string& line);

// Three tier file names for a new base (the name in Latin letters, then 1, 2, 3 and ".txt"; with
// "_2", "_3"… when needed) that neither taken names nor the folder has yet.
std::array<std::string, 3> NewBaseFiles(const std::string& folder, const std::string& name,
                                        const std::set<std::string>& taken);

}  // namespace bases
