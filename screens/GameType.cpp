/*
 * Keeps the chosen game type for the whole process; it reads as HotSeat until set.
 */
#include "screens/GameType.h"

namespace screens {
namespace {

GameType& Chosen() {
    static GameType chosen = GameType::HotSeat;
    return chosen;
}

}  // namespace

GameType ChosenGameType() {
    return Chosen();
}

void ChooseGameType(GameType type) {
    Chosen() = type;
}

}  // namespace screens
