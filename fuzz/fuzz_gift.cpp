// Arbitrary bytes as a GIFT quiz source, checked as QuizTextRoundTrip.h says.
#include <cstdint>
#include <string_view>

#include "authoring/GiftFormat.h"
#include "fuzz/QuizTextRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzcheck::CheckQuizText(std::string_view(reinterpret_cast<const char*>(data), size),
                             authoring::ParseGift, authoring::WriteGift, /*keepsTier=*/true);
    return 0;
}
