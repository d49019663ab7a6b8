/*
 * Ends the process on the spot, and turns the engine's fatal stops into a message box followed by
 * that end.
 */
#include "platform/ProgramEnd.h"

#include <QString>
#include <cstdio>
#include <cstdlib>

#include "engine/FatalStop.h"
#include "platform/MessageBox.h"

namespace platform {
namespace {

EndProgramHandler& Handler() {
    static EndProgramHandler handler;
    return handler;
}

}  // namespace

void SetEndProgramHandler(EndProgramHandler handler) {
    Handler() = std::move(handler);
}

void EndProgram(int status) {
    // A handler that returns instead of throwing falls through to the real end, since this
    // function must not return.
    if (Handler()) {
        Handler()(status);
    }
    // _Exit runs no destructors or atexit handlers and need not flush stdio, so buffered output is
    // written first.
    std::fflush(nullptr);
    std::_Exit(status);
}

void InstallEngineFatalStops() {
    m1::SetFatalStopHandler([](const std::string& text, int style, const std::string& title) {
        MsgBox(QString::fromStdString(text), style, QString::fromStdString(title));
        EndProgram(1);
    });
}

}  // namespace platform
