// A line of list.txt changed in place: the base renamed or taken out of the list, every other
// line kept byte for byte (a list that must take a text outside Windows-1251 becomes UTF-8 as a
// whole, as when a base is added).
#pragma once

#include <optional>
#include <string>

namespace editor {

// listBytes with its line number (1-based, as the list is read) made utf8, or taken out with its
// line end when utf8 is nothing.
std::string ListWithLine(std::string listBytes, int number, const std::optional<std::string>& utf8);

}  // namespace editor
