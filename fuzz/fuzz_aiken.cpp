// Arbitrary bytes as an Aiken quiz source, checked as QuizTextRoundTrip.h says.
#include <cstdint>
#include <string_view>

#include "authoring/AikenFormat.h"
#include "fuzz/QuizTextRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzcheck::CheckQuizText(std::string_view(reinterpret_cast<const char*>(data), size),
                             authoring::ParseAiken, authoring::WriteAiken, /*keepsTier=*/false);
    return 0;
}
