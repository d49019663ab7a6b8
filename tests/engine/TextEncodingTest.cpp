#include <gtest/gtest.h>

#include <string>

#include "engine/TextEncoding.h"

namespace {

// Each line is told apart on its own: ASCII is the same either way, valid UTF-8 with a byte
// above 0x7F stays as it is, and the Windows-1251 text of a base, Russian words and all, is
// decoded from the code page.
TEST(TextEncodingTest, DecodeGameLineTellsTheEncodingsApart) {
    const struct {
        const char* name;
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {"empty", "", ""},
        {"ascii", "12. What is 2+2?", "12. What is 2+2?"},
        {"cyrillic in utf-8", "Столица России?", "Столица России?"},
        {"utf-8 outside the code page", "Zoë, Łukasz, Ōta 😀", "Zoë, Łukasz, Ōta 😀"},
        {"russian word in windows-1251", "\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
        {"capitals in windows-1251", "\xCC\xCE\xD1\xCA\xC2\xC0", "МОСКВА"},
        {"yo in windows-1251", "\xB8\xEB\xEA\xE0 \xA8\xE6", "ёлка Ёж"},
        {"quotes and dash in windows-1251",
         "\xAB\xE4\xE0\xBB \x97 \xB9"
         "5",
         "«да» — №5"},
        {"question line in windows-1251",
         "3 . \xCA\xE0\xEA\xEE\xE9 \xE1\xF3\xEA\xE2\xFB \xED\xE5\xF2?", "3 . Какой буквы нет?"},
        {"one letter in windows-1251", "\xDF", "Я"},
        // Not valid UTF-8, so every byte is a character of the code page.
        {"utf-8 cut at the end", "\xD0\x9F\xD1", "РџС"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m1::DecodeGameLine(c.bytes), c.utf8);
    }
}

// Only well-formed UTF-8 passes: no stray continuation bytes, cut sequences, overlong forms,
// surrogates or values past U+10FFFF.
TEST(TextEncodingTest, IsValidUtf8RefusesMalformedSequences) {
    const struct {
        const char* name;
        std::string bytes;
        bool valid;
    } cases[] = {
        {"ascii", "abc", true},
        {"two bytes", "\xC3\xAB", true},
        {"three bytes", "\xE2\x82\xAC", true},
        {"four bytes", "\xF0\x9F\x98\x80", true},
        {"smallest of each length", std::string("\x00\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80", 10),
         true},
        {"largest", "\xF4\x8F\xBF\xBF", true},
        {"last before the surrogates", "\xED\x9F\xBF", true},
        {"stray continuation byte", "a\x80", false},
        {"cut two-byte sequence", "a\xC3", false},
        {"cut four-byte sequence", "\xF0\x9F\x98", false},
        {"continuation missing inside", "\xE2\x28\xA1", false},
        {"overlong two bytes", "\xC0\xAF", false},
        {"overlong three bytes", "\xE0\x80\xAF", false},
        {"overlong four bytes", "\xF0\x80\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"lead byte past F4", "\xF5\x80\x80\x80", false},
        {"windows-1251 word", "\xEB\xE5\xF1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m1::IsValidUtf8(c.bytes), c.valid);
    }
}

}  // namespace
