// Shared set-up of the engine tests: scripted random draws, fatal stops that throw instead of
// ending the test process, and a fresh temporary game folder as the current folder.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FatalStop.h"
#include "engine/RandomDraw.h"
#include "engine/m1.h"

struct FatalStopped {
    std::string text;
    int style;
    std::string title;
};

class ScriptedRandom final : public m1::RandomSource {
  public:
    explicit ScriptedRandom(std::deque<int32_t>& draws) : draws_(draws) {}
    int32_t DrawFromOneTo(int32_t n) override {
        if (draws_.empty()) {
            ADD_FAILURE() << "more random draws than scripted (range 1.." << n << ")";
            return 1;
        }
        const int32_t value = draws_.front();
        draws_.pop_front();
        EXPECT_GE(value, 1);
        EXPECT_LE(value, n) << "scripted draw outside 1.." << n;
        return value;
    }

  private:
    std::deque<int32_t>& draws_;
};

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The draws the engine will get, in order.
    void Script(std::initializer_list<int32_t> values) { draws_.insert(draws_.end(), values); }
    void Script(const std::vector<int32_t>& values) {
        draws_.insert(draws_.end(), values.begin(), values.end());
    }

    // Writes base/<name> with the UTF-8 text encoded as Windows-1251, line ends as given.
    void WriteBaseFile(const std::string& name, std::string_view utf8);
    // Writes a file of raw bytes relative to the game folder.
    void WriteRawFile(const std::string& relativePath, std::string_view bytes);

    // Starts a game as the setup screens leave it: the named players, a rule set, 3 removals.
    void StartGame(std::initializer_list<const char*> names,
                   std::array<int32_t, 4> rules = {1, 2, 3, 0}, int32_t helps = 3);

    std::filesystem::path folder_;

  private:
    std::filesystem::path previous_;
    std::deque<int32_t> draws_;
};

// A question block in the file format; mark is the 1-based answer that gets ">" (0: none).
std::string Block(int number, std::string_view question, std::array<std::string_view, 4> answers,
                  int mark, std::string_view eol = "\r\n");
