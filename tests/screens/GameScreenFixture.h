// Shared set-up of the title and game screen tests: a temporary game folder with a small
// question base as the current folder, players in the game state, scripted random draws, and
// no windows or message boxes left over from another test.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/screens/SetupGameFolder.h"

namespace gamescreen {

class GameFolderTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts a game as the setup screens leave it: these players, a rule set, removals each.
    // Every question of the base has its right answer at answer 2; the answers keep their
    // order, so a test knows where the right one is.
    void StartGame(const std::vector<std::string>& names,
                   std::array<int32_t, 4> rules = {1, 2, 3, 0}, int32_t helps = 3);

    // The draws from 1 to 4 the engine will get, in order (draws from 1 to 1 need none).
    void ScriptDraws(std::initializer_list<int32_t> values);

    // Writes an executable file of that name into the game folder.
    void WriteScript(const std::string& name, const std::string& text);

    // The program's own rule for ending when its last window has closed, as main() sets it;
    // off again after the test.
    void EndWhenLastWindowCloses();
    // Runs the event loop for a moment; false when the program ended itself meanwhile.
    bool ProgramGoesOn();

    std::filesystem::path folder_;

  private:
    std::unique_ptr<setuptest::GameFolder> gameFolder_;
    std::deque<int32_t> draws_;
};

// A click on the middle of widget, as the mouse gives it: a press, then a release.
void Click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton);

// Runs the event loop until done() holds or about five seconds have passed; returns done().
bool WaitUntil(const std::function<bool()>& done);

// The texts of the shipped-like base: tier t (1..3) asks "Вопрос уровня t?" with answers
// "Ответ t.1" .. "Ответ t.4".
QString TierQuestion(int tier);
QString TierAnswer(int tier, int answer);

}  // namespace gamescreen
