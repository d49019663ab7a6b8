// Arbitrary bytes through the Windows-1251 codec: decoding then encoding gives the bytes back,
// and encoding arbitrary (even broken) UTF-8 never fails.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Cp1251.h"
#include "engine/NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (m1::EncodeCp1251(m1::DecodeCp1251(bytes)) != bytes) {
        __builtin_trap();
    }
    const std::string encoded = m1::EncodeCp1251(bytes);
    if (encoded.size() > bytes.size()) {
        __builtin_trap();
    }
    // The number reader takes any text too.
    (void)m1::LeadingWholeNumber(bytes);
    return 0;
}
