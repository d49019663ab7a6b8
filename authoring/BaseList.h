// base/list.txt for the authors' tools: the game's own reading of it (engine/BaseList.h), each
// entry with its line number for messages, and a base found by its display name.
#pragma once

#include <optional>
#include <string>

#include "engine/BaseList.h"

namespace authoring {

using m1::BaseEntry;
using m1::BaseListFile;
using m1::ReadBaseList;
using m1::ReadBaseListBytes;

// The entry with this display name, compared as the player sees it.
std::optional<BaseEntry> FindBase(const BaseListFile& list, const std::string& name);

}  // namespace authoring
