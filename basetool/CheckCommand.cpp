/*
 * Checks bases or single tier files and prints what it finds as text lines or as JSON. RunCheck
 * refuses a bad command line first, then starts the measuring, then takes the paths in turn, all
 * adding to one report. Printing waits until the last path is done, so a path that cannot be
 * opened ends the run without a report, even when earlier paths were already checked.
 */
#include <filesystem>
#include <iostream>

#include "authoring/AuthorCheck.h"
#include "basetool/Arguments.h"
#include "basetool/Commands.h"
#include "basetool/Help.h"
#include "basetool/ProblemOutput.h"
#include "engine/LineReader.h"

namespace basetool {
namespace {

// The options of the command, one to a line.
const std::vector<CommandOption> kCheckOptions = {
    {"--format", OptionKind::Value},      // text or json
    {"--errors-only", OptionKind::Flag},  // leave the warnings out
    {"--help", OptionKind::Flag},
};

// Only the last part of the path counts: "x/list.txt" is checked as a list, "x/easy.txt" as a
// single tier file.
bool IsListFile(const std::filesystem::path& path) {
    return path.filename() == "list.txt";
}

}  // namespace

int RunCheck(const std::vector<std::string>& args, const StartMeasuring& startMeasuring) {
    const Arguments read = ReadArguments(args, kCheckOptions);
    if (read.Flag("--help")) {
        std::cout << HelpText("check");
        return kExitClean;
    }
    const std::string format = read.Option("--format").value_or("text");
    if (!read.understood || (format != "text" && format != "json")) {
        std::cerr << "brivlo-base check: "
                  << (read.understood ? "формат вывода — text или json"
                                      : read.understood.ProblemText())
                  << '\n'
                  << "Подробнее: brivlo-base check --help\n";
        return kExitUsage;
    }
    const m1::Result<authoring::TextFit*> fit = startMeasuring();
    if (!fit) {
        std::cerr << "brivlo-base check: " << fit.ProblemText() << '\n';
        return kExitUsage;
    }
    std::vector<std::string> paths = read.words;
    if (paths.empty()) {
        paths.push_back("base");
    }

    authoring::CheckReport report;
    // The path is a copy because a folder is replaced by the list inside it: "base" becomes
    // "base/list.txt", which is then checked as a list.
    for (std::string path : paths) {
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) {
            path = (std::filesystem::path(path) / "list.txt").string();
            if (!m1::LineReader(path).IsOpen()) {
                std::cerr << "brivlo-base check: " << path << ": нет списка баз list.txt\n";
                return kExitUsage;
            }
        } else if (!m1::LineReader(path).IsOpen()) {
            std::cerr << "brivlo-base check: " << path << ": файл не читается\n";
            return kExitUsage;
        }
        if (IsListFile(path)) {
            authoring::CheckBaseListForAuthor(path, *fit, report);
        } else {
            // The index is new for each file, so nothing seen in one tier file named on the
            // command line carries over to the next.
            authoring::QuestionIndex seen;
            authoring::CheckTierFileForAuthor(path, *fit, seen, report);
        }
    }
    // Filtering affects what is printed, not the result: the summary and the exit status use the
    // full report, and the summary is told when some problems were left out.
    const authoring::CheckReport shown = read.Flag("--errors-only") ? OnlyErrors(report) : report;
    if (format == "json") {
        WriteProblemsJson(shown, std::cout);
    } else {
        WriteProblemLines(shown, std::cout);
        WriteSummary(report, std::cout, shown.problems.size() < report.problems.size());
    }
    return report.Errors() > 0 ? kExitErrors : kExitClean;
}

}  // namespace basetool
