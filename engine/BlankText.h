// Which texts look blank on screen: a name of nothing but them is no name. Spaces and the other
// white space (tabs, form feeds, no-break spaces, the typographic spaces) and the characters that
// take no room at all (zero-width spaces and joiners, direction marks, the soft hyphen) are
// blank; letters that merely happen to be drawn empty are not, so that no real name is dropped.
#pragma once

#include <string_view>

namespace m1 {

// Whether the UTF-8 text holds nothing but blank characters (an empty text does too).
bool LooksBlank(std::string_view utf8);

// The same for a line of a game file as read (Windows-1251 or UTF-8, see TextEncoding.h).
bool LineLooksBlank(std::string_view bytes);

}  // namespace m1
