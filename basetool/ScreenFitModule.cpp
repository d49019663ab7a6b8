// brivlo-screen-fit.so: the measuring of texts on the game's own answer button and question area,
// which brivlo-base loads for check and import. Qt, its widgets and through them the X libraries
// come with this module alone, so the tool itself starts without any of them.
#include <QApplication>
#include <iostream>

#include "basetool/FitModuleEntries.h"
#include "look/ScreenFit.h"

#define BRIVLO_FIT_MODULE_ENTRY __attribute__((visibility("default")))

namespace {

// Qt's own notices (a missing runtime folder and the like) mean nothing to an author and would
// mix with the problem lines; the tool says everything it has to say itself.
void DropQtNotices(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::cerr << message.toStdString() << '\n';
    }
}

// QApplication keeps its argc and argv for its whole life. It gets the program's name alone:
// the author's file names are no options of Qt's (a file called -reverse would turn the
// measured layout around).
int qtArgc = 1;
char qtProgramName[] = "brivlo-base";
char* qtArgv[] = {qtProgramName, nullptr};
QApplication* measuringApp = nullptr;

}  // namespace

extern "C" {

BRIVLO_FIT_MODULE_ENTRY int brivlo_fit_module_version() {
    return basetool::kFitModuleVersion;
}

// The widgets need Qt's widget application, never a display.
BRIVLO_FIT_MODULE_ENTRY authoring::TextFit* brivlo_fit_module_start() {
    if (measuringApp != nullptr) {
        return nullptr;
    }
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    qInstallMessageHandler(DropQtNotices);
    measuringApp = new QApplication(qtArgc, qtArgv);
    return new gamescreen::ScreenFit;
}

BRIVLO_FIT_MODULE_ENTRY void brivlo_fit_module_end(authoring::TextFit* fit) {
    delete fit;
    delete measuringApp;
    measuringApp = nullptr;
}

}  // extern "C"
