// Puts the engine's game state back as the program starts with it: no players, no turn, no
// rules, no base, no question reader. Every test fixture that touches the game state begins
// and ends with this one call.
#pragma once

#include "engine/m1.h"

namespace testsupport {

inline void ResetGameState() {
    m1::Players.clear();
    m1::PlayerCount = 0;
    m1::CurPlayer = 0;
    m1::CurQuestion = 0;
    m1::GameRules = {};
    m1::BaseFiles.clear();
    m1::Quest.reset();
}

}  // namespace testsupport
