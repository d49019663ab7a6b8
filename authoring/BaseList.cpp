/*
 * Looks a base up by its exact name; the first match is returned as a copy.
 */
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

}  // namespace authoring
