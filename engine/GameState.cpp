/*
 * Holds the state shared across the namespace; Quest is null until CreateQuest runs, which
 * replaces any earlier one.
 */
#include "engine/m1.h"

namespace m1 {

std::vector<PlayerRec> Players;
int32_t PlayerCount = 0;
int32_t CurPlayer = 0;
int32_t CurQuestion = 0;
std::array<int32_t, 4> GameRules{};
std::vector<std::string> BaseFiles;
std::unique_ptr<clsInc> Quest;

void CreateQuest() {
    Quest = std::make_unique<clsInc>();
    Quest->setRandomAnswers(-1);
}

}  // namespace m1
