// The game engine: the state of one game and the text command interface the game screen plays
// through. Standard C++ only; the windows read and write this state as the setup requires.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clsInc.h"

namespace m1 {

struct PlayerRec {
    std::string Name;
    int32_t Score = 0;
    int32_t Helps = 0;     // wrong-answer removals left
    int32_t LastWell = 0;  // number of the last question this player answered correctly
};

// Slot 0 is no player; the winner search collects the best record in it.
extern std::vector<PlayerRec> Players;
extern int32_t PlayerCount;
extern int32_t CurPlayer;
extern int32_t CurQuestion;
// Points of tiers 1..3, then the burn flag (exactly 1: a wrong answer wipes the score).
extern std::array<int32_t, 4> GameRules;
// Question base files of tiers 1..3, relative to the base folder; further entries are ignored.
extern std::vector<std::string> BaseFiles;
extern std::unique_ptr<clsInc> Quest;

// Plays one step: "ask", "answer" (argument "1".."4", "5" for a time-out) or "gethelp".
// Any other command gets an empty reply and changes nothing.
std::string SendCommand(std::string_view command, std::string_view argument);

std::string AskQuestion();
std::string CheckAnswer(std::string_view argument);
std::string FindWinner();
std::string RemoveWrong();

// Cuts text at every delimiter into fields 0..n and returns n, the number of delimiters found.
int32_t SplitFields(std::string_view text, std::string_view delimiter,
                    std::vector<std::string>& fields);

// Gives the engine a fresh question reader that shuffles the answers.
void CreateQuest();

}  // namespace m1
