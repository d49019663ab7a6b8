// The formats brivlo-base imports and exports, by the names the command line uses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "authoring/Question.h"

namespace basetool {

struct ImportFormat {
    const char* name;
    authoring::ImportResult (*parse)(std::string_view bytes);
    bool givesTiers;  // whether its questions can carry their own tier
};

struct ExportFormat {
    const char* name;
    std::string (*write)(const std::vector<authoring::Question>& questions);
    bool keepsTiers;
};

const ImportFormat* FindImportFormat(const std::string& name);
const ExportFormat* FindExportFormat(const std::string& name);

}  // namespace basetool
