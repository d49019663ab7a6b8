/*
 * Imports questions from files or the standard input into a base and reports what happened.
 * RunImport is a chain of gates: command line, target folder, reading options, measuring, sources.
 * A gate that fails returns before ImportQuestions is called. After that call the notes of the
 * readers and of the import are printed together. A dry run ends with the counts, while a real
 * import goes on to CheckWritten, which checks the tier files as they now stand and so decides the
 * exit status.
 */
#include <algorithm>
#include <filesystem>
#include <iostream>

#include "authoring/CsvColumns.h"
#include "authoring/FileBytes.h"
#include "authoring/Formats.h"
#include "bases/BaseImport.h"
#include "bases/BaseListText.h"
#include "basetool/Arguments.h"
#include "basetool/Commands.h"
#include "basetool/Help.h"
#include "basetool/ProblemOutput.h"
#include "engine/m1.h"

namespace basetool {
namespace {

// The options of the command, one to a line.
const std::vector<CommandOption> kImportOptions = {
    {"--name", OptionKind::Value},     // the base's name in the list
    {"--tier", OptionKind::Value},     // for questions their source gives no tier
    {"--into", OptionKind::Value},     // the base folder, "base" when not given
    {"--create", OptionKind::Flag},    // make the base folder when it is not there
    {"--update", OptionKind::Flag},    // give a question of the same text the new answers
    {"--dry-run", OptionKind::Flag},   // tell what would change, write nothing
    {"--columns", OptionKind::Value},  // csv: the columns' meanings, in their order
    {"--four", OptionKind::Flag},      // gift: keep four of a question's answers
    {"--help", OptionKind::Flag},
};

int Usage(const std::string& why) {
    std::cerr << "brivlo-base import: " << why << '\n' << "Подробнее: brivlo-base import --help\n";
    return kExitUsage;
}

// Notes on questions go to the standard output, like the check's problem lines, while the reasons
// for stopping go to the standard error.
void Warn(const std::string& file, int32_t line, const std::string& text, int32_t column = 0,
          bool error = false) {
    std::cout << bases::NoteLine({NoteFileName(file), line, text, column, error}) << '\n';
}

void WarnAll(const std::vector<bases::ImportMessage>& notes) {
    for (const bases::ImportMessage& note : notes) {
        Warn(note.file, note.line, note.text, note.column, note.error);
    }
}

// Whether the folder to import into can take the base: it is there, or it is to be made.
m1::Result<> FolderTakesBase(const std::string& folder, bool create) {
    std::error_code error;
    // One status answers both questions below, and the error code form keeps a missing folder from
    // throwing.
    const auto status = std::filesystem::status(folder, error);
    if (std::filesystem::is_directory(status)) {
        return {};
    }
    if (std::filesystem::exists(status)) {
        return m1::Problem{folder + ": это не папка"};
    }
    // Nothing is made here: this only lets the import go on. Something that is not a folder has
    // been refused above even with --create, and --create does no harm when the folder exists.
    if (create) {
        return {};
    }
    return m1::Problem{"папки " + folder +
                       " нет: проверьте путь (игра берёт базы из папки base рядом с собой) или "
                       "добавьте --create, чтобы создать её"};
}

// What import wrote, checked as the check command checks it: a tier still empty is an error
// there as here, as the game refuses the base until every tier has questions.
int CheckWritten(const bases::ImportOutcome& outcome, authoring::TextFit* fit) {
    authoring::CheckReport report;
    // One index serves all three tiers, so the check of a later tier is given what the earlier
    // ones held.
    authoring::QuestionIndex seen;
    std::string emptyTiers;
    for (size_t t = 0; t < 3; ++t) {
        const std::string& path = outcome.tierPaths[t];
        const auto bytes = authoring::ReadFileBytes(path);
        // Only a file of zero bytes is listed, and one that cannot be read is left to the check
        // below. With tiers 1 and 3 empty the text becomes "1, 3".
        if (bytes && bytes->empty()) {
            emptyTiers += (emptyTiers.empty() ? "" : ", ") + std::to_string(t + 1);
        }
        authoring::CheckTierFileForAuthor(path, fit, seen, report);
    }
    WriteProblemLines(report, std::cout);
    WriteSummary(report, std::cout);
    if (!emptyTiers.empty()) {
        std::cout << "В уровнях " << emptyTiers
                  << " пока нет вопросов: игра не даст выбрать базу, пока их нет (импорт с "
                     "--tier N).\n";
    }
    return report.Errors() > 0 ? kExitErrors : kExitClean;
}

void PrintCounts(const bases::ImportOutcome& outcome, bool update, bool dryRun) {
    std::cout << (dryRun ? "Было бы добавлено вопросов:" : "Добавлено вопросов:");
    for (size_t t = 0; t < 3; ++t) {
        std::cout << (t == 0 ? " " : ", ") << "уровень " << t + 1 << " — " << outcome.added[t]
                  << " (" << outcome.tierPaths[t] << ")";
    }
    std::cout << ".";
    // Replaced answers are mentioned only under --update, as one sum over the tiers: 1, 0 and 2
    // are printed as 3.
    if (update) {
        std::cout << (dryRun ? " Были бы заменены ответы у вопросов: "
                             : " Заменены ответы у вопросов: ")
                  << outcome.updated[0] + outcome.updated[1] + outcome.updated[2] << ".";
    }
    std::cout << (dryRun ? " Было бы пропущено: " : " Пропущено: ") << outcome.skipped << ".\n";
}

}  // namespace

int RunImport(const std::vector<std::string>& args, const StartMeasuring& startMeasuring) {
    const Arguments read = ReadArguments(args, kImportOptions);
    if (read.Flag("--help")) {
        std::cout << HelpText("import");
        return kExitClean;
    }
    if (!read.understood) {
        return Usage(read.understood.ProblemText());
    }
    // The first word is the format and the rest are files, so this test must come before words[0]
    // is read.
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
    if (!bases::IsUsableBaseName(*name)) {
        return Usage("название базы (--name) не может содержать «|» или перевод строки");
    }
    const int32_t tier = TierOption(read);
    if (tier < 0) {
        return Usage("уровень (--tier) — 1, 2 или 3");
    }
    // A format whose questions cannot carry a tier is refused before any file is opened. For the
    // others a missing --tier may be fine, and questions left without a tier are counted after
    // reading, further down.
    if (tier == 0 && !format->givesTiers) {
        return Usage(std::string("в формате ") + format->name +
                     " уровня нет: укажите его через --tier 1, 2 или 3");
    }

    const std::vector<std::string> files(read.words.begin() + 1, read.words.end());
    // The first read uses the standard input up, so a second "-" would find nothing left.
    if (std::count(files.begin(), files.end(), bases::kStandardInput) > 1) {
        return Usage("стандартный ввод («-») можно прочесть только один раз");
    }
    const std::string folder = read.Option("--into").value_or("base");
    // Tested before the measuring and the reading, so that a mistyped folder is told at once.
    if (const m1::Result<> takes = FolderTakesBase(folder, read.Flag("--create")); !takes) {
        std::cerr << "brivlo-base import: " << takes.ProblemText() << '\n';
        return kExitUsage;
    }

    authoring::ReadOptions reading;
    reading.four = read.Flag("--four");
    if (const std::optional<std::string> columns = read.Option("--columns")) {
        if (std::string(format->name) != "csv") {
            return Usage("--columns — только для csv");
        }
        m1::SplitFields(*columns, ",", reading.columns);  // "question,a1,a2" as its names
        // The layout is built only to learn whether the names make sense; the readers get the
        // names themselves, through reading.columns.
        if (m1::Result<authoring::CsvLayout> layout = authoring::CsvLayoutOfNames(reading.columns);
            !layout) {
            return Usage(layout.ProblemText());
        }
    }
    if (reading.four && std::string(format->name) != "gift") {
        return Usage("--four — только для gift");
    }

    // The measuring is used only at the very end, by CheckWritten, but it is started here so that
    // a failure leaves the base untouched. A dry run needs it to start as well.
    const m1::Result<authoring::TextFit*> fit = startMeasuring();
    if (!fit) {
        std::cerr << "brivlo-base import: " << fit.ProblemText() << '\n';
        return kExitUsage;
    }
    const bases::ImportSources sources = bases::ReadImportSources(*format, files, tier, reading);
    // The import stops here: what the readers said comes before why.
    if (!sources.read || sources.errors > 0 || sources.withoutTier > 0 ||
        sources.questions.empty()) {
        // The condition above must match the four exits below. An exit missing from it would lose
        // the readers' notes, and a case that does not exit would print them twice, as they are
        // printed again with the import's messages.
        WarnAll(InLineOrder(sources.notes, files));
    }
    if (!sources.read) {
        std::cerr << "brivlo-base import: " << sources.read.ProblemText() << '\n';
        return kExitUsage;
    }
    // One error in one file stops the import of all the files, so a base does not end up with part
    // of a faulty source.
    if (sources.errors > 0) {
        std::cerr << "brivlo-base import: в файлах есть ошибки, ничего не записано\n";
        return kExitErrors;
    }
    // Reached only when no --tier was given or the readers still left questions without one; it
    // counts as a bad command line, hence status 2.
    if (sources.withoutTier > 0) {
        return Usage("у " + std::to_string(sources.withoutTier) +
                     " вопросов не указан уровень: укажите его через --tier 1, 2 или 3");
    }
    if (sources.questions.empty()) {
        std::cerr << "brivlo-base import: в файлах нет ни одного вопроса, который можно "
                     "импортировать\n";
        return kExitErrors;
    }

    bases::ImportOptions options;
    options.update = read.Flag("--update");
    // The dry run goes through the same call as a real import, so its counts and messages come
    // from the same place.
    options.dryRun = read.Flag("--dry-run");
    const bases::ImportOutcome outcome =
        bases::ImportQuestions(folder, *name, sources.questions, options);
    // The reader's notes and the import's on one question stand together, in the source's order.
    std::vector<bases::ImportMessage> notes = sources.notes;
    // The import's messages are added after the readers' and the whole is then put in order, which
    // brings the notes on one question together.
    notes.insert(notes.end(), outcome.messages.begin(), outcome.messages.end());
    WarnAll(InLineOrder(notes, files));
    // Tested only after the notes are printed, so that a failed import still shows the messages
    // that led up to it.
    if (!outcome.done) {
        std::cerr << "brivlo-base import: " << outcome.done.ProblemText() << '\n';
        return kExitErrors;
    }
    // A dry run must leave before CheckWritten, which reads the tier files from disk and would
    // judge the base without the new questions.
    if (options.dryRun) {
        std::cout << "Пробный прогон, ничего не записано. "
                  << (outcome.newBase ? "Новая база «" : "База «") << *name << "»";
        if (outcome.newBase) {
            std::cout << " была бы записана в " << outcome.listPath;
        }
        std::cout << ". ";
        PrintCounts(outcome, options.update, true);
        return kExitClean;
    }
    std::cout << (outcome.newBase ? "Новая база «" : "База «") << *name << "»";
    if (outcome.newBase) {
        std::cout << " записана в " << outcome.listPath;
    }
    std::cout << ". ";
    PrintCounts(outcome, options.update, false);
    for (size_t t = 0; t < 3; ++t) {
        if (outcome.convertedToUtf8[t]) {
            Warn(outcome.tierPaths[t], 1,
                 "файл переписан в UTF-8: новые тексты не умещаются в Windows-1251");
        }
    }
    // The whole tier files are checked, old questions included, so an import that wrote everything
    // can still end with status 1, for example when a new base has questions in tier 1 only.
    return CheckWritten(outcome, *fit);
}

}  // namespace basetool
