/*
 * Two fixed tables tie a format's name to the function that reads or writes it, and the Find
 * functions search them by exact name, case included, giving null for an unknown one. The pointers
 * lead into the static tables, so they stay valid and must not be freed.
 */
#include "authoring/Formats.h"

#include "authoring/AikenFormat.h"
#include "authoring/CsvFormat.h"
#include "authoring/GiftFormat.h"
#include "authoring/OpenTdbFormat.h"

namespace authoring {
namespace {

// The readers that take no options ignore them.
template <ImportResult (*Parse)(std::string_view)>
ImportResult WithoutOptions(std::string_view bytes, const ReadOptions&) {
    return Parse(bytes);
}

ImportResult ParseGiftWith(std::string_view bytes, const ReadOptions& options) {
    return ParseGift(bytes, options);
}

ImportResult ParseCsvWith(std::string_view bytes, const ReadOptions& options) {
    return ParseCsv(bytes, options);
}

const ImportFormat kImports[] = {
    {"aiken", WithoutOptions<ParseAiken>, false},
    {"gift", ParseGiftWith, true},
    {"csv", ParseCsvWith, true},
    {"opentdb", WithoutOptions<ParseOpenTdb>, true},
};

// WriteCsv is overloaded; the type of the write field picks the one that takes no separator.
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
