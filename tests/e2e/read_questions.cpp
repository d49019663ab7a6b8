// Reads every question of a tier file with the game's own question reader, as a game draws
// them (each once, the answers in the file's order), and prints one line per question:
// the question, the four answers and the right answer's place, separated by "|".
// Usage: read_questions GAME_PATH (e.g. "base\obshie1.txt", from the game folder).
#include <iostream>

#include "engine/BaseCheck.h"
#include "engine/NumberText.h"
#include "engine/TextFile.h"
#include "engine/clsInc.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: read_questions GAME_PATH\n";
        return 2;
    }
    if (!m1::CheckTierFile(argv[1]).empty()) {
        std::cerr << "the game's check finds problems in " << argv[1] << '\n';
        return 1;
    }
    // The count line says how many draws take every question once.
    const auto lines = m1::ReadTextLines(argv[1]);
    const int32_t count = lines && !lines->empty() ? m1::LeadingWholeNumber(lines->front()) : 0;
    clsInc reader;
    reader.setRandomAnswers(0);
    for (int32_t drawn = 0; drawn < count; ++drawn) {
        reader.TakeQuest(argv[1]);
        std::cout << reader.Question() << '|' << reader.Answer1() << '|' << reader.Answer2() << '|'
                  << reader.Answer3() << '|' << reader.Answer4() << '|' << reader.WellAnswer()
                  << '\n';
    }
    return 0;
}
