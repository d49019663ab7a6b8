// brivlo-base: the tools of question-base authors on the command line (see Help.cpp).
#include <QApplication>
#include <iostream>
#include <memory>

#include "basetool/Commands.h"
#include "basetool/Help.h"
#include "look/ScreenFit.h"

namespace {

// Qt's own notices (a missing runtime folder and the like) mean nothing to an author and would
// mix with the problem lines; the tool says everything it has to say itself.
void DropQtNotices(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::cerr << message.toStdString() << '\n';
    }
}

// The check measures texts on the game's own controls; they need the widgets of Qt, never a
// display.
std::unique_ptr<QApplication> StartMeasuring(int& argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    qInstallMessageHandler(DropQtNotices);
    return std::make_unique<QApplication>(argc, argv);
}

}  // namespace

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
    const auto app = StartMeasuring(argc, argv);
    gamescreen::ScreenFit fit;
    return command == "check" ? basetool::RunCheck(args, &fit) : basetool::RunImport(args, &fit);
}
