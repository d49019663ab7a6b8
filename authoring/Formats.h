// The formats of other quiz programs that bases are imported from and exported to, by the
// names brivlo-base and the editor give them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "authoring/Question.h"
#include "authoring/ReadOptions.h"

namespace authoring {

struct ImportFormat {
    const char* name;
    ImportResult (*parse)(std::string_view bytes, const ReadOptions& options);
    bool givesTiers;  // whether its questions can carry their own tier
};

struct ExportFormat {
    const char* name;
    std::string (*write)(const std::vector<Question>& questions);
    bool keepsTiers;
};

const ImportFormat* FindImportFormat(const std::string& name);
const ExportFormat* FindExportFormat(const std::string& name);

}  // namespace authoring
