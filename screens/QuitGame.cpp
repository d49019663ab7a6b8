#include "screens/QuitGame.h"

#include "platform/ProgramEnd.h"
#include "platform/StartProgram.h"

void QuitGame() {
    // A missing or broken end screen must never keep the player in the game.
    (void)platform::StartProgramBeside(QStringLiteral("_end"));
    platform::EndProgram(0);
}
