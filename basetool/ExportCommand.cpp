/*
 * Writes the questions of one base in another format, to a file or to the standard output.
 * RunExport settles the whole command line before it opens the list, then finds the base's entry,
 * reads its tier files and builds the complete text in memory before any output is touched. Notes,
 * counts and failures go to the standard error, so apart from the help the standard output carries
 * the exported text alone and can be piped.
 */
#include <filesystem>
#include <iostream>

#include "authoring/BaseList.h"
#include "authoring/CsvFormat.h"
#include "authoring/Formats.h"
#include "authoring/TierRead.h"
#include "basetool/Arguments.h"
#include "basetool/Commands.h"
#include "basetool/Help.h"
#include "engine/SafeSave.h"

namespace basetool {
namespace {

const std::vector<CommandOption> kExportOptions = {
    {"--name", OptionKind::Value},    // the base's name in the list
    {"--from", OptionKind::Value},    // the base folder, "base" when not given
    {"--tier", OptionKind::Value},    // one tier only
    {"-o", OptionKind::Value},        // the file written, else the standard output
    {"--output", OptionKind::Value},  // the same
    {"--sep", OptionKind::Value},     // csv: the separator
    {"--help", OptionKind::Flag},
};

// Returns the exit status, so that a caller can report the fault and leave in one statement.
int Usage(const std::string& why) {
    std::cerr << "brivlo-base export: " << why << '\n' << "Подробнее: brivlo-base export --help\n";
    return kExitUsage;
}

}  // namespace

int RunExport(const std::vector<std::string>& args) {
    const Arguments read = ReadArguments(args, kExportOptions);
    if (read.Flag("--help")) {
        std::cout << HelpText("export");
        return kExitClean;
    }
    if (!read.understood) {
        return Usage(read.understood.ProblemText());
    }
    if (read.words.size() != 1) {
        return Usage("нужен один формат: csv, aiken или gift");
    }
    const authoring::ExportFormat* format = authoring::FindExportFormat(read.words[0]);
    if (!format) {
        return Usage("неизвестный формат " + read.words[0] + ": csv, aiken или gift");
    }
    // Another separator can be set only when the format is csv. That is why the code below may
    // call WriteCsv for anything but a comma without looking at the format again.
    char separator = ',';
    if (const std::optional<std::string> sep = read.Option("--sep")) {
        if (std::string(format->name) != "csv") {
            return Usage("--sep — только для csv");
        }
        if (*sep == "," || *sep == ";") {
            // A tab may come as the character itself, as the word, or as a backslash and a "t",
            // which is what a shell passes on from a quoted "\t".
            separator = (*sep)[0];
        } else if (*sep == "\t" || *sep == "tab" || *sep == "\\t") {
            separator = '\t';
        } else {
            return Usage("разделитель (--sep) — «,», «;» или tab");
        }
    }
    const std::optional<std::string> name = read.Option("--name");
    if (!name || name->empty()) {
        return Usage("не указано название базы (--name)");
    }
    const int32_t onlyTier = TierOption(read);
    // Zero passes: it means that no tier was chosen and all three are exported.
    if (onlyTier < 0) {
        return Usage("уровень (--tier) — 1, 2 или 3");
    }
    const std::filesystem::path folder = read.Option("--from").value_or("base");
    const std::string listPath = (folder / "list.txt").string();
    const authoring::BaseListFile list = authoring::ReadBaseList(listPath);
    if (!list.opened) {
        std::cerr << "brivlo-base export: " << listPath << ": файл не читается\n";
        return kExitUsage;
    }
    const auto entry = authoring::FindBase(list, *name);
    if (!entry) {
        std::cerr << "brivlo-base export: в " << listPath << " нет базы «" << *name << "»\n";
        return kExitUsage;
    }
    // The loop below takes files 0 to 2 without a further test, so fewer than three must stop
    // here; names after the third are not used. The status is 1 and not 2 because the fault lies
    // in the list and not in the command line.
    if (entry->files.size() < 3) {
        std::cerr << "brivlo-base export: " << listPath << ':' << entry->line
                  << ": у базы названо меньше трёх файлов\n";
        return kExitErrors;
    }

    std::vector<std::string> tierPaths;
    for (size_t tier = 0; tier < 3; ++tier) {
        // Names in the list are relative to its folder: "base" and "easy.txt" give
        // "base/easy.txt". An absolute name would replace the folder, as the path operator does.
        tierPaths.push_back((folder / entry->files[tier]).string());
    }
    std::vector<authoring::TierFileNote> notes;
    const std::vector<authoring::Question> questions =
        authoring::ReadPlayableBase(tierPaths, onlyTier, notes);
    for (const authoring::TierFileNote& note : notes) {
        std::cerr << note.file << ':' << std::max(note.note.line, 1)
                  << ": warning: " << note.note.text << '\n';
    }
    if (!format->keepsTiers && onlyTier == 0) {
        std::cerr << "brivlo-base export: в формате " << format->name
                  << " уровней нет — выгружены все три подряд (выбрать один: --tier N)\n";
    }
    // Excel in a Russian locale splits only at semicolons; the other formats have no separator.
    const std::string text =
        separator != ',' ? authoring::WriteCsv(questions, separator) : format->write(questions);
    // The two spellings are stored under separate names, so when both are given "-o" wins,
    // whatever their order.
    const std::optional<std::string> output =
        read.Option("-o") ? read.Option("-o") : read.Option("--output");
    if (output && *output != "-") {
        if (!m1::ReplaceFileSafely(*output, text)) {
            std::cerr << "brivlo-base export: " << *output << ": не удаётся записать файл\n";
            return kExitErrors;
        }
        std::cerr << "Выгружено вопросов: " << questions.size() << " в " << *output << ".\n";
    } else {
        std::cout << text;
    }
    return kExitClean;
}

}  // namespace basetool
