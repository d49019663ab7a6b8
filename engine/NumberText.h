// Reading numbers out of texts the way question bases and command arguments are read.
#pragma once

#include <cstdint>
#include <string_view>

namespace m1 {

// The number at the start of text: blanks before it are skipped, an optional sign, digits with
// an optional fraction; whatever follows is ignored. No number at all counts as 0.
double LeadingNumber(std::string_view text);

// Rounds to the nearest whole number, a half to the even neighbour, saturating at the
// limits of 32 bits.
int32_t RoundHalfEven(double value);

// LeadingNumber rounded as above.
int32_t LeadingWholeNumber(std::string_view text);

}  // namespace m1
