#include "authoring/BaseList.h"

#include <string_view>

#include "engine/LineReader.h"
#include "engine/QuestionLine.h"
#include "engine/TextEncoding.h"

namespace authoring {
namespace {

std::vector<std::string> SplitAt(const std::string& text, char delimiter) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(delimiter, start);
        fields.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) {
            return fields;
        }
        start = end + 1;
    }
}

}  // namespace

BaseListFile ReadBaseList(const std::string& nativePath) {
    BaseListFile list;
    m1::LineReader reader(nativePath);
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
        const std::vector<std::string> fields = SplitAt(m1::DecodeGameLine(bytes), '|');
        entry.name = fields[0];
        entry.bars = static_cast<int32_t>(fields.size()) - 1;
        entry.hasBar = fields.size() > 1;
        if (entry.hasBar) {
            entry.files = SplitAt(fields[1], ':');
        }
        list.entries.push_back(std::move(entry));
    }
    list.byteOrderMark = reader.HadByteOrderMark();
    return list;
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
