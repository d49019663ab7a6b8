/*
 * Scans a decimal number at the front of a text and can round it to 32 bits. LeadingWholeNumber
 * chains the two steps: LeadingNumber skips blanks and has ParseNumber find where the number ends,
 * then RoundHalfEven narrows the double. Text without a number becomes 0, so a caller cannot tell
 * it from a written zero.
 */
#include "engine/NumberText.h"

#include "engine/BlankText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace m1 {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Parses an optional sign, digits and a fraction at pos; false when there is no digit.
bool ParseNumber(std::string_view text, size_t& pos, double& value) {
    size_t p = pos;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
        negative = text[p] == '-';
        ++p;
    }
    // from_chars accepts no plus sign, so its range starts after the sign, which is applied at the
    // end.
    const size_t digitsStart = p;
    size_t digitCount = 0;
    while (p < text.size() && IsDigit(text[p])) {
        ++p;
        ++digitCount;
    }
    if (p < text.size() && text[p] == '.') {
        size_t q = p + 1;
        while (q < text.size() && IsDigit(text[q])) {
            ++q;
        }
        // A point needs a digit on at least one side: "5." and ".5" pass, a lone "." does not.
        if (digitCount > 0 || q > p + 1) {
            digitCount += q - p - 1;
            p = q;
        }
    }
    if (digitCount == 0) {
        return false;
    }
    double magnitude = 0;
    auto [end, error] = std::from_chars(text.data() + digitsStart, text.data() + p, magnitude);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        magnitude = std::numeric_limits<double>::infinity();
    }
    value = negative ? -magnitude : magnitude;
    pos = p;
    return true;
}

}  // namespace

double LeadingNumber(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size() && IsLineBlank(text[pos])) {
        ++pos;
    }
    double value = 0;
    return ParseNumber(text, pos, value) ? value : 0.0;
}

int32_t RoundHalfEven(double value) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    if (value <= kMin) {
        return std::numeric_limits<int32_t>::min();
    }
    if (value >= kMax) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(std::nearbyint(value));  // the default mode rounds halves to even
}

int32_t LeadingWholeNumber(std::string_view text) {
    return RoundHalfEven(LeadingNumber(text));
}

}  // namespace m1
