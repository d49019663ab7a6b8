// The four scoring modes of the rules screen, as the rows written into m1::GameRules.
#pragma once

#include <array>
#include <cstdint>

// Points of tiers 1, 2 and 3, then the burn flag (1 wipes the score on a wrong answer).
inline constexpr std::array<std::array<int32_t, 4>, 4> kScoringModes{{
    {1, 2, 3, 0},   // Классик
    {1, 2, 3, 1},   // Азарт
    {0, 0, 0, 0},   // Тактик
    {1, 2, 10, 0},  // Мастер сложных
}};
