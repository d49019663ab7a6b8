// Ending the running program at once: no window's closing event runs.
#pragma once

#include <functional>

namespace platform {

[[noreturn]] void EndProgram(int status = 0);

// Tests replace the end with a handler that throws, so the test process goes on.
using EndProgramHandler = std::function<void(int status)>;
void SetEndProgramHandler(EndProgramHandler handler);

// Routes the engine's fatal stops here: the message box, then the end with status 1.
void InstallEngineFatalStops();

}  // namespace platform
