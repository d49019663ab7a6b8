// Starting another program of the game's folder without waiting for it.
#pragma once

#include <QString>

namespace platform {

// Starts the program of that name from the folder of the running program, else from the
// current folder; never through a shell or a search of PATH. Returns false when it could not
// be started (callers may ignore it).
bool StartProgramBeside(const QString& name);

}  // namespace platform
