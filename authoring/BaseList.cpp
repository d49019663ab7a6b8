#include "authoring/BaseList.h"

namespace authoring {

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
