// The file names a new base's tier files get.
#pragma once

#include <string>

namespace authoring {

// A file name stem for a base's tier files: the name in Latin letters, e.g. "istoriya" for
// «История».
std::string FileStem(const std::string& name);

}  // namespace authoring
