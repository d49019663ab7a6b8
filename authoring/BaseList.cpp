#include "authoring/BaseList.h"

#include <string_view>

#include "engine/LineReader.h"
#include "engine/QuestionLine.h"
#include "engine/TextEncoding.h"
#include "engine/m1.h"

namespace authoring {
namespace {

BaseListFile ReadLines(m1::LineReader& reader) {
    BaseListFile list;
    if (!reader.IsOpen()) {
        return list;
    }
    list.opened = true;
    std::string_view bytes;
    int32_t number = 0;
    while (reader.NextLine(bytes)) {
        ++number;
        if (m1::HasByteAbove7F(bytes)) {
            (m1::IsValidUtf8(bytes) ? list.anyUtf8 : list.anyCp1251) = true;
        }
        if (m1::IsBlankLine(bytes)) {  // the game does not list a blank line
            list.blankLines.push_back(number);
            continue;
        }
        BaseEntry entry;
        entry.line = number;
        entry.bytes = bytes;
        // Cut as the player selection cuts the line: at "|", then field 1 at ":".
        std::vector<std::string> fields;
        entry.bars = m1::SplitFields(m1::DecodeGameLine(bytes), "|", fields);
        entry.name = fields[0];
        entry.hasBar = entry.bars > 0;
        if (entry.hasBar) {
            m1::SplitFields(fields[1], ":", entry.files);
        }
        list.entries.push_back(std::move(entry));
    }
    list.byteOrderMark = reader.HadByteOrderMark();
    return list;
}

}  // namespace

BaseListFile ReadBaseList(const std::string& nativePath) {
    m1::LineReader reader(nativePath);
    return ReadLines(reader);
}

BaseListFile ReadBaseListBytes(std::string bytes) {
    m1::LineReader reader(m1::LineReader::InMemory{}, std::move(bytes));
    return ReadLines(reader);
}

std::optional<BaseEntry> FindBase(const BaseListFile& list, const std::string& name) {
    for (const BaseEntry& entry : list.entries) {
        if (entry.name == name) {
            return entry;
        }
    }
    return std::nullopt;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace authoring
