// Temporary files a save killed midway left beside a base's files ("tier1.txt.tmp-…", the name
// every safe save of these files makes). A save holds an exclusive lock on its temporary file
// until it is renamed or removed, so a temporary file nobody holds is a leftover.
#pragma once

#include <cstddef>

#include "bases/BaseLibrary.h"

namespace bases {

// Removes the leftovers of the library's list.txt and tier files that belong to the user and no
// running save holds; the number removed. Nothing is removed while another writer holds the
// base folder.
size_t RemoveLeftoverSaves(const BaseLibrary& library);

}  // namespace bases
