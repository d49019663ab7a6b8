/*
 * Turns each line of a base list into an entry holding both the decoded fields and the raw bytes.
 * A file on disk and bytes in memory differ only in the LineReader built for them, then share one
 * loop.
 */
#include "engine/BaseList.h"

#include <string_view>

#include "engine/BlankText.h"
#include "engine/LineReader.h"
#include "engine/TextEncoding.h"
#include "engine/m1.h"

namespace m1 {
namespace {

BaseListFile ReadLines(LineReader& reader) {
    BaseListFile list;
    if (!reader.IsOpen()) {
        return list;
    }
    list.opened = true;
    std::string_view bytes;
    int32_t number = 0;
    std::vector<std::string> fields;
    while (reader.NextLine(bytes)) {
        ++number;
        // A pure ASCII line sets neither flag; a mixed file can set both.
        if (HasByteAbove7F(bytes)) {
            (IsValidUtf8(bytes) ? list.anyUtf8 : list.anyCp1251) = true;
        }
        if (LineLooksBlank(bytes)) {
            list.blankLines.push_back(number);
            continue;
        }
        BaseEntry entry;
        entry.line = number;
        entry.bytes = bytes;
        entry.bars = SplitFields(DecodeGameLine(bytes), "|", fields);
        entry.name = fields[0];
        entry.hasBar = entry.bars > 0;
        if (entry.hasBar) {
            entry.fileList = fields[1];
            SplitFields(entry.fileList, ":", entry.files);
        }
        list.entries.push_back(std::move(entry));
    }
    list.byteOrderMark = reader.HadByteOrderMark();
    return list;
}

}  // namespace

BaseListFile ReadBaseList(const std::string& nativePath) {
    LineReader reader(nativePath);
    return ReadLines(reader);
}

BaseListFile ReadBaseListBytes(std::string bytes) {
    LineReader reader(LineReader::InMemory{}, std::move(bytes));
    return ReadLines(reader);
}

}  // namespace m1
