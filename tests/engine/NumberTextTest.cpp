/*
 * Pins down how text and doubles become 32-bit whole numbers. A table feeds LeadingWholeNumber
 * signs, blanks, fractions and texts without a number, then RoundHalfEven is called directly with
 * ties, values far out of range and NaN.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/NumberText.h"

namespace {

// The leading-number rule: blanks skipped, what follows ignored, halves to even, no number is 0.
TEST(LeadingWholeNumber, ReadsTheNumberAtTheStart) {
    // "2.5" giving 2 beside "3.5" giving 4 tells halves-to-even from rounding up (3 and 4) and
    // from dropping the fraction (2 and 3).
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"30", 30},
        {"  30", 30},
        {"\t7 questions", 7},
        {"12. Вопрос", 12},
        {"2.5", 2},
        {"3.5", 4},
        {"0.5", 0},
        {"1.5", 2},
        {"2.51", 3},
        {"-2.5", -2},
        {"-7", -7},
        {"+4", 4},
        {".5", 0},
        {".6", 1},
        {"5.", 5},
        {"", 0},
        {"abc", 0},
        {"Вопросов: 30", 0},
        {"  ", 0},
        {"- 3", 0},
        {"99999999999999", std::numeric_limits<int32_t>::max()},
        {"-99999999999999", std::numeric_limits<int32_t>::min()},
        {"007", 7},
        {"4abc", 4},
        {"4 2", 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m1::LeadingWholeNumber(c.text), c.expected) << '"' << c.text << '"';
    }
}

// Rounding to even saturates instead of overflowing.
TEST(RoundHalfEven, RoundsHalvesToEvenAndSaturates) {
    EXPECT_EQ(m1::RoundHalfEven(0.5), 0);
    EXPECT_EQ(m1::RoundHalfEven(-1.5), -2);
    EXPECT_EQ(m1::RoundHalfEven(1e300), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(m1::RoundHalfEven(-1e300), std::numeric_limits<int32_t>::min());
    // NaN compares false with any bound, so it needs a result of its own.
    EXPECT_EQ(m1::RoundHalfEven(std::numeric_limits<double>::quiet_NaN()), 0);
}

}  // namespace
