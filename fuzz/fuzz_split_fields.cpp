// Arbitrary text and delimiter: the fields joined again by the delimiter give the text back,
// and the result is the highest field number.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/m1.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const size_t delimiterLength = 1 + data[0] % 4;
    if (size < 1 + delimiterLength) {
        return 0;
    }
    const std::string_view all(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string_view delimiter = all.substr(0, delimiterLength);
    const std::string_view text = all.substr(delimiterLength);

    std::vector<std::string> fields{"stale"};
    const int32_t n = m1::SplitFields(text, delimiter, fields);
    if (n < 0 || fields.size() != static_cast<size_t>(n) + 1) {
        __builtin_trap();
    }
    std::string joined;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            joined += delimiter;
        }
        joined += fields[i];
    }
    if (joined != text) {
        __builtin_trap();
    }
    return 0;
}
