// The two meanings of blank. In the bytes of a game file, a blank is a space or a tab: it may stand
// around a number and a line of nothing else is a blank line (IsBlankLine). On screen, a text
// looks blank when nothing of it shows (LooksBlank): a name of nothing but such characters is no
// name, and a line of base\list.txt of them is no base.
//
// Which texts look blank on screen: spaces and the other white space (tabs, form feeds, no-break
// spaces, the typographic spaces) and the characters that take no room at all (zero-width spaces
// and joiners, direction marks, the soft hyphen) are blank; letters that merely happen to be
// drawn empty are not, so that no real name is dropped.
#pragma once

#include <string_view>

namespace m1 {

// A blank in the bytes of a line of a game file: a space or a tab.
inline bool IsLineBlank(char c) {
    return c == ' ' || c == '\t';
}

// A line of nothing but those blanks (or nothing at all).
inline bool IsBlankLine(std::string_view line) {
    for (const char c : line) {
        if (!IsLineBlank(c)) {
            return false;
        }
    }
    return true;
}

// Whether the UTF-8 text holds nothing but blank characters (an empty text does too).
bool LooksBlank(std::string_view utf8);

// The same for a line of a game file as read (Windows-1251 or UTF-8, see TextEncoding.h).
bool LineLooksBlank(std::string_view bytes);

}  // namespace m1
