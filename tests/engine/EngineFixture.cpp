/*
 * Runs each engine test in its own temporary game folder, with scripted draws and fatal stops
 * turned into exceptions. Set-up makes that folder current, so the engine's relative "base" paths
 * land where the write helpers put files. Tear-down fails the test if scripted draws are left
 * over, then undoes the hooks, state and folder.
 */
#include "tests/engine/EngineFixture.h"

#include <fstream>
#include <random>

#include "engine/Cp1251.h"
#include "tests/common/GameStateReset.h"

void EngineTest::SetUp() {
    previous_ = std::filesystem::current_path();
    std::random_device seed;
    folder_ = std::filesystem::temp_directory_path() /
              ("brivlo-engine-" + std::to_string(seed()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(folder_ / "base");
    std::filesystem::current_path(folder_);

    m1::SetRandomSource(std::make_unique<ScriptedRandom>(draws_));
    m1::SetFatalStopHandler([](const std::string& text, int style, const std::string& title) {
        throw FatalStopped{text, style, title};
    });
    testsupport::ResetGameState();
}

void EngineTest::TearDown() {
    EXPECT_TRUE(draws_.empty()) << draws_.size() << " scripted draws were not used";
    // The scripted source refers to draws_, a member of this fixture, so it must not outlive the
    // test.
    m1::SetRandomSource(nullptr);
    m1::SetFatalStopHandler(nullptr);
    testsupport::ResetGameState();
    // Leave the folder before deleting it, or the next set-up would ask for a current path that no
    // longer exists.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
}

void EngineTest::WriteBaseFile(const std::string& name, std::string_view utf8) {
    WriteRawFile("base/" + name, m1::EncodeCp1251(utf8));
}

void EngineTest::WriteRawFile(const std::string& relativePath, std::string_view bytes) {
    std::ofstream out(folder_ / relativePath, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good());
}

void EngineTest::StartGame(std::initializer_list<const char*> names, std::array<int32_t, 4> rules,
                           int32_t helps) {
    // Slot 0 is a filler that FindWinner overwrites; players start at index 1, matching CurPlayer.
    m1::Players.assign(1, m1::PlayerRec{});
    for (const char* name : names) {
        m1::Players.push_back(m1::PlayerRec{name, 0, helps, 0});
    }
    m1::PlayerCount = static_cast<int32_t>(names.size());
    m1::GameRules = rules;
    m1::CurPlayer = 1;
    m1::CurQuestion = 1;
    m1::CreateQuest();
}

std::string Block(int number, std::string_view question, std::array<std::string_view, 4> answers,
                  int mark, std::string_view eol) {
    std::string block = std::to_string(number);
    block.append(".").append(question).append(eol);
    for (int i = 0; i < 4; ++i) {
        if (i + 1 == mark) {
            block.append(">");
        }
        block.append(answers[i]).append(eol);
    }
    // The extra line end is the spare line after the fourth answer: six lines per block.
    return block.append(eol);
}
