#include "authoring/Formats.h"

#include "authoring/AikenFormat.h"
#include "authoring/CsvFormat.h"
#include "authoring/GiftFormat.h"
#include "authoring/OpenTdbFormat.h"

namespace authoring {
namespace {

const ImportFormat kImports[] = {
    {"aiken", ParseAiken, false},
    {"gift", ParseGift, true},
    {"csv", ParseCsv, true},
    {"opentdb", ParseOpenTdb, true},
};

const ExportFormat kExports[] = {
    {"csv", WriteCsv, true},
    {"aiken", WriteAiken, false},
    {"gift", WriteGift, true},
};

}  // namespace

const ImportFormat* FindImportFormat(const std::string& name) {
    for (const ImportFormat& format : kImports) {
        if (name == format.name) {
            return &format;
        }
    }
    return nullptr;
}

const ExportFormat* FindExportFormat(const std::string& name) {
    for (const ExportFormat& format : kExports) {
        if (name == format.name) {
            return &format;
        }
    }
    return nullptr;
}

}  // namespace authoring
