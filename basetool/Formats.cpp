/*
 * Holds the tables that tie a format's command line name to the function that reads or writes it,
 * and looks formats up by exact name, case included. The pointers returned lead into constant
 * tables that last as long as the program, so callers must not free them.
 */
#include "basetool/Formats.h"

#include "authoring/AikenFormat.h"
#include "authoring/CsvFormat.h"
#include "authoring/GiftFormat.h"
#include "authoring/OpenTdbFormat.h"

namespace basetool {
namespace {

const ImportFormat kImports[] = {
    {"aiken", authoring::ParseAiken, false},
    {"gift", authoring::ParseGift, true},
    {"csv", authoring::ParseCsv, true},
    {"opentdb", authoring::ParseOpenTdb, true},
};

const ExportFormat kExports[] = {
    {"csv", authoring::WriteCsv, true},
    {"aiken", authoring::WriteAiken, false},
    {"gift", authoring::WriteGift, true},
};

}  // namespace

const ImportFormat* FindImportFormat(const std::string& name) {
    for (const ImportFormat& format : kImports) {
        if (name == format.name) {
            return &format;
        }
    }
    // Null is the answer for an unknown name; callers test it before they use the format.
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

}  // namespace basetool
