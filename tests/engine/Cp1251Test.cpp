#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>

#include "engine/Cp1251.h"

namespace {

// The system's own converter, as the reference for the code page.
std::optional<std::string> SystemDecode(unsigned char byte) {
    iconv_t cd = iconv_open("UTF-8", "WINDOWS-1251");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv has no WINDOWS-1251";
        return std::nullopt;
    }
    char in = static_cast<char>(byte);
    char out[8] = {};
    char* inPtr = &in;
    char* outPtr = out;
    size_t inLeft = 1;
    size_t outLeft = sizeof out;
    const size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (result == static_cast<size_t>(-1)) {
        return std::nullopt;
    }
    return std::string(out, outPtr);
}

// Every byte decodes as the system's converter decodes it, and encodes back to itself.
TEST(Cp1251, AllBytesMatchTheSystemConverterAndRoundTrip) {
    int unassigned = 0;
    for (int byte = 0; byte < 256; ++byte) {
        const std::string single(1, static_cast<char>(byte));
        const std::string decoded = m1::DecodeCp1251(single);
        const auto expected = SystemDecode(static_cast<unsigned char>(byte));
        if (expected) {
            EXPECT_EQ(decoded, *expected) << "byte 0x" << std::hex << byte;
        } else {
            ++unassigned;
            EXPECT_EQ(byte, 0x98) << "only 0x98 is unassigned in the code page";
        }
        EXPECT_EQ(m1::EncodeCp1251(decoded), single) << "byte 0x" << std::hex << byte;
    }
    EXPECT_LE(unassigned, 1);
}

// Characters the code page cannot hold, and broken UTF-8, are written as "?".
TEST(Cp1251, EncodesWhatItCannotHoldAsQuestionMarks) {
    EXPECT_EQ(m1::EncodeCp1251("Ёжик «ёлка» №5 — €"),
              "\xA8\xE6\xE8\xEA \xAB\xB8\xEB\xEA\xE0\xBB \xB9"
              "5 \x97 \x88");
    EXPECT_EQ(m1::EncodeCp1251("日本"), "??");
    EXPECT_EQ(m1::EncodeCp1251("a😀b"), "a?b");
    EXPECT_EQ(m1::EncodeCp1251("a\xFF\xC3"), "a??");     // stray bytes, cut sequence
    EXPECT_EQ(m1::EncodeCp1251("\xC0\xAF"), "??");       // overlong "/"
    EXPECT_EQ(m1::EncodeCp1251("\xED\xA0\x80"), "???");  // a surrogate
}

}  // namespace
