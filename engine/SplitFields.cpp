#include "engine/m1.h"

namespace m1 {

// Works on bytes: for UTF-8 texts a match of the delimiter's bytes is a match of its characters.
int32_t SplitFields(std::string_view text, std::string_view delimiter,
                    std::vector<std::string>& fields) {
    fields.assign(1, std::string());
    if (delimiter.empty()) {
        fields[0] = text;  // an empty delimiter cuts nothing
        return 0;
    }
    int32_t n = 0;
    size_t fieldStart = 0;
    size_t p = text.find(delimiter);
    while (p != std::string_view::npos) {
        fields.back().assign(text.substr(fieldStart, p - fieldStart));
        fields.emplace_back();
        ++n;
        fieldStart = p + delimiter.size();
        p = text.find(delimiter, fieldStart);
    }
    fields.back().assign(text.substr(fieldStart));
    return n;
}

}  // namespace m1
