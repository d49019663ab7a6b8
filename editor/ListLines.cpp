/*
 * Rebuilds the bytes of the list line by line, replacing or leaving out the one whose number
 * matches.
 */
#include "editor/ListLines.h"

#include "authoring/BaseList.h"
#include "bases/FileLines.h"
#include "engine/TextEncoding.h"

namespace editor {

std::string ListWithLine(std::string listBytes, int number,
                         const std::optional<std::string>& utf8) {
    const authoring::BaseListFile list = authoring::ReadBaseListBytes(listBytes);
    bool asUtf8 = list.anyUtf8;
    // A text Windows-1251 cannot hold turns the list to UTF-8 before it is split, so the new line
    // does not stand among Windows-1251 ones.
    if (utf8 && !bases::KeepsInCp1251(*utf8)) {
        if (list.anyCp1251) {
            listBytes = bases::WithUtf8Lines(listBytes);
        }
        asUtf8 = true;
    }
    std::string out;
    int at = 0;
    for (std::string_view line : bases::LinesWithEnds(listBytes)) {
        if (++at != number) {
            out += line;
            continue;
        }
        if (at == 1 && line.starts_with(m1::kUtf8ByteOrderMark)) {
            out += m1::kUtf8ByteOrderMark;  // the mark stays with the file, not with the line
            line.remove_prefix(m1::kUtf8ByteOrderMark.size());
        }
        if (utf8) {
            // The old line's own ending is kept, be it \r\n, \n or none on the last line.
            const size_t end = line.find_first_of("\r\n");
            out += bases::EncodeLine(*utf8, asUtf8);
            out += end == std::string_view::npos ? std::string_view() : line.substr(end);
        }
    }
    return out;
}

}  // namespace editor
