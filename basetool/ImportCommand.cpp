#include <iostream>

#include "authoring/CsvColumns.h"
#include "authoring/FileBytes.h"
#include "authoring/Formats.h"
#include "bases/BaseImport.h"
#include "basetool/Arguments.h"
#include "basetool/Commands.h"
#include "basetool/Help.h"
#include "basetool/ProblemOutput.h"

namespace basetool {
namespace {

int Usage(const std::string& why) {
    std::cerr << "brivlo-base import: " << why << '\n' << "Подробнее: brivlo-base import --help\n";
    return kExitUsage;
}

void Warn(const std::string& file, int32_t line, const std::string& text, bool error = false) {
    std::cout << file << ':' << std::max(line, 1) << (error ? ": error: " : ": warning: ") << text
              << '\n';
}

// "question,a1,a2" as its names.
std::vector<std::string> SplitColumns(const std::string& list) {
    std::vector<std::string> names;
    size_t from = 0;
    while (true) {
        const size_t comma = list.find(',', from);
        names.push_back(list.substr(from, comma == std::string::npos ? comma : comma - from));
        if (comma == std::string::npos) {
            return names;
        }
        from = comma + 1;
    }
}

// What import wrote, checked as the check command would; a tier still empty is a step of
// building the base, so it is a warning here.
int CheckWritten(const bases::ImportOutcome& outcome, authoring::TextFit* fit) {
    authoring::CheckReport report;
    authoring::QuestionIndex seen;
    for (size_t t = 0; t < 3; ++t) {
        const std::string& path = outcome.tierPaths[t];
        authoring::ReadFailure failure;
        const auto bytes = authoring::ReadFileBytes(path, failure);
        if (bytes && bytes->empty()) {
            ++report.files;
            report.problems.push_back({path, 1, authoring::Severity::Warning,
                                       "в уровне " + std::to_string(t + 1) +
                                           " пока нет вопросов: игра не даст выбрать базу, пока их "
                                           "нет (импорт с --tier " +
                                           std::to_string(t + 1) + ")"});
            continue;
        }
        authoring::CheckTierFileForAuthor(path, fit, seen, report);
    }
    WriteProblemLines(report, std::cout);
    WriteSummary(report, std::cout);
    return report.Errors() > 0 ? kExitErrors : kExitClean;
}

}  // namespace

int RunImport(const std::vector<std::string>& args, authoring::TextFit* fit) {
    const Arguments read =
        ReadArguments(args, {"--name", "--tier", "--into", "--columns"}, {"--help", "--four"});
    if (read.Flag("--help")) {
        std::cout << HelpText("import");
        return kExitClean;
    }
    if (!read.error.empty()) {
        return Usage(read.error);
    }
    if (read.words.empty()) {
        return Usage("не указан формат: aiken, gift, csv или opentdb");
    }
    const authoring::ImportFormat* format = authoring::FindImportFormat(read.words[0]);
    if (!format) {
        return Usage("неизвестный формат " + read.words[0] + ": aiken, gift, csv или opentdb");
    }
    if (read.words.size() < 2) {
        return Usage("не указан ни один файл");
    }
    const std::optional<std::string> name = read.Option("--name");
    if (!name || name->empty()) {
        return Usage("не указано название базы (--name)");
    }
    const int32_t tier = TierOption(read);
    if (tier < 0) {
        return Usage("уровень (--tier) — 1, 2 или 3");
    }
    if (tier == 0 && !format->givesTiers) {
        return Usage(std::string("в формате ") + format->name +
                     " уровня нет: укажите его через --tier 1, 2 или 3");
    }

    authoring::ImportOptions options;
    options.four = read.Flag("--four");
    if (const std::optional<std::string> columns = read.Option("--columns")) {
        if (std::string(format->name) != "csv") {
            return Usage("--columns — только для csv");
        }
        options.columns = SplitColumns(*columns);
        std::string error;
        if (!authoring::CsvLayoutOfNames(options.columns, error)) {
            return Usage(error);
        }
    }
    if (options.four && std::string(format->name) != "gift") {
        return Usage("--four — только для gift");
    }

    const bases::ImportSources sources = bases::ReadImportSources(
        *format, std::vector<std::string>(read.words.begin() + 1, read.words.end()), tier, options);
    for (const bases::ImportMessage& note : sources.notes) {
        Warn(note.file, note.line, note.text, note.error);
    }
    if (!sources.failure.empty()) {
        std::cerr << "brivlo-base import: " << sources.failure << '\n';
        return kExitUsage;
    }
    if (sources.errors > 0) {
        std::cerr << "brivlo-base import: в файлах есть ошибки, ничего не записано\n";
        return kExitErrors;
    }
    if (sources.withoutTier > 0) {
        return Usage("у " + std::to_string(sources.withoutTier) +
                     " вопросов не указан уровень: укажите его через --tier 1, 2 или 3");
    }
    if (sources.questions.empty()) {
        std::cerr << "brivlo-base import: в файлах нет ни одного вопроса, который можно "
                     "импортировать\n";
        return kExitErrors;
    }

    const bases::ImportOutcome outcome =
        bases::ImportQuestions(read.Option("--into").value_or("base"), *name, sources.questions);
    for (const bases::ImportMessage& message : outcome.messages) {
        Warn(message.file, message.line, message.text);
    }
    if (!outcome.written) {
        std::cerr << "brivlo-base import: " << outcome.failure << '\n';
        return kExitErrors;
    }
    std::cout << (outcome.newBase ? "Новая база «" : "База «") << *name << "»";
    if (outcome.newBase) {
        std::cout << " записана в " << outcome.listPath;
    }
    std::cout << ". Добавлено вопросов:";
    for (size_t t = 0; t < 3; ++t) {
        std::cout << (t == 0 ? " " : ", ") << "уровень " << t + 1 << " — " << outcome.added[t]
                  << " (" << outcome.tierPaths[t] << ")";
    }
    std::cout << ".\n";
    for (size_t t = 0; t < 3; ++t) {
        if (outcome.convertedToUtf8[t]) {
            Warn(outcome.tierPaths[t], 1,
                 "файл переписан в UTF-8: новые тексты не умещаются в Windows-1251");
        }
    }
    return CheckWritten(outcome, fit);
}

}  // namespace basetool
