// brivlo-base: the tools of question-base authors on the command line (see Help.cpp).
#include <iostream>

#include "basetool/Commands.h"
#include "basetool/FitModule.h"
#include "basetool/Help.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        const bool asked = !args.empty();
        (asked ? std::cout : std::cerr)
            << basetool::HelpText(args.size() > 1 && args[0] == "help" ? args[1] : std::string());
        return asked ? basetool::kExitClean : basetool::kExitUsage;
    }
    if (args[0] == "--version") {
        std::cout << basetool::VersionText();
        return basetool::kExitClean;
    }
    const std::string command = args[0];
    args.erase(args.begin());
    if (command == "export") {
        return basetool::RunExport(args);
    }
    if (command != "check" && command != "import") {
        std::cerr << "brivlo-base: неизвестная команда " << command << "\n\n"
                  << basetool::HelpText(std::string());
        return basetool::kExitUsage;
    }
    // Only these two measure texts on the game screen, so only they load Qt, with the module,
    // and only once their command line is read.
    basetool::FitModule module;
    const basetool::StartMeasuring startMeasuring = [&module] {
        return module.Start(basetool::FitModulePlaces());
    };
    return command == "check" ? basetool::RunCheck(args, startMeasuring)
                              : basetool::RunImport(args, startMeasuring);
}
