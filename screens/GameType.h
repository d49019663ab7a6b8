// Which kind of game the rules screen set up: the shared computer alone, or the computer hosting
// the game for the players' phones. Kept here, beside the windows, so the engine knows nothing
// of networks.
#pragma once

namespace screens {

enum class GameType { HotSeat, PhoneServer };

GameType ChosenGameType();
void ChooseGameType(GameType type);

}  // namespace screens
