// Where the author stands in the bases: the base, its tier and the question chosen.
#pragma once

namespace editor {

struct Place {
    int base = -1;
    int tier = -1;      // 0 to 2 (0 alone for a tier file opened on its own)
    int question = -1;  // -1 when the tier has none

    bool operator==(const Place&) const = default;
};

}  // namespace editor
