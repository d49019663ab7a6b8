/*
 * Tests the decoders that turn escaped or damaged text into plain UTF-8: HTML character
 * references, base64, percent sequences and broken UTF-8. The tests share no state, and each
 * compares literal inputs with literal results. Input that cannot be decoded is treated in two
 * ways: base64 gives no value at all, while the others keep the broken piece as written or put
 * U+FFFD in its place.
 */
#include "authoring/TextDecoding.h"

#include <gtest/gtest.h>

#include <string>

#include "authoring/HtmlEntities.h"

namespace {

TEST(HtmlEntitiesTest, DecodesTheReferencesTheTriviaApiWrites) {
    // A reference that is unknown or malformed stays as written, but a well-formed number that
    // names no usable character, such as 0, a surrogate or one past U+10FFFF, becomes U+FFFD.
    const std::pair<std::string, std::string> cases[] = {
        {"&quot;Hi&quot;", "\"Hi\""},
        {"Rock&#039;n&#x27;Roll&#X27;", "Rock'n'Roll'"},
        {"A &amp; B", "A & B"},
        {"&eacute;&Eacute;&ouml;&szlig;&ntilde;", "éÉößñ"},
        {"&laquo;&raquo;&ndash;&mdash;&hellip;", "«»–—…"},
        {"&lsquo;&rsquo;&ldquo;&rdquo;&apos;", "‘’“”'"},
        {"&lt;b&gt; 90&deg; &pi;&shy;", "<b> 90° π\xC2\xAD"},
        {"a&nbsp;b",
         "a\xC2\xA0"
         "b"},
        {"&#150; &#8212;", "– —"},  // 150 is read as Windows-1252, as browsers do
        {"&amp;quot;", "&quot;"},   // decoded once only
        {"&unknown; &amp &; &#; &#x; &#12a;", "&unknown; &amp &; &#; &#x; &#12a;"},
        {"&#0; &#xD800; &#x110000; &#99999999999999;",
         "\xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD "
         "\xEF\xBF\xBD"},
        {"&&amp;&", "&&&"},
        {"&#128512;", "😀"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(authoring::DecodeHtmlEntities(input), expected) << input;
    }
}

TEST(TextDecodingTest, Base64StrictAndLenient) {
    EXPECT_EQ(authoring::DecodeBase64("bXVsdGlwbGU=", true), "multiple");
    EXPECT_EQ(authoring::DecodeBase64("", true), "");
    EXPECT_EQ(authoring::DecodeBase64("0J/RgNC40LLQtdGC", true), "Привет");
    // Three characters carry 18 bits, two bytes and two spare bits. Lenient mode accepts the
    // absent "=", strict mode does not.
    EXPECT_EQ(authoring::DecodeBase64("TWE", false), "Ma");
    EXPECT_EQ(authoring::DecodeBase64("TWE", true), std::nullopt);
    // "multiple" itself is eight base64 characters but does not decode to a type.
    EXPECT_NE(authoring::DecodeBase64("multiple", true), "multiple");
    // Refused even in lenient mode. "T" alone has 6 bits, less than a byte; in "TWF=" the F is
    // 000101, whose last two bits belong to no byte and are not zero, unlike E (000100) in "TWE".
    for (const char* broken : {"T", "TW=A", "TWE==", "T===", "TWF!", "TWF ", "TWF=\n", "TWF="}) {
        // "TWF=" leaves bits set in its last character; no encoder writes that.
        EXPECT_EQ(authoring::DecodeBase64(broken, false), std::nullopt) << broken;
    }
}

TEST(TextDecodingTest, PercentDecodingKeepsBrokenSequences) {
    // Hex digits count in either case, and the three bytes E2 80 99 join into one character.
    EXPECT_EQ(authoring::DecodePercent("What%20is%3F%e2%80%99"), "What is?’");
    // A plus means a blank, while a plus that was itself escaped as %2B stays a plus.
    EXPECT_EQ(authoring::DecodePercent("a+b%2Bc"), "a b+c");
    EXPECT_EQ(authoring::DecodePercent("100% %4 %zz %"), "100% %4 %zz %");
    EXPECT_TRUE(authoring::HasPercentSequence("x%3F"));
    // A percent sign counts only with two hex digits after it.
    EXPECT_FALSE(authoring::HasPercentSequence("100% of %4"));
}

TEST(TextDecodingTest, RepairUtf8ReplacesEveryBadByte) {
    // Each bad byte gets its own U+FFFD, so a refused three-byte sequence gives three. Literals
    // are split before "b" because a hex escape would otherwise take that letter as one more
    // digit.
    const std::pair<std::string, std::string> cases[] = {
        {"ok Да 😀", "ok Да 😀"},
        {"\xFF", "\xEF\xBF\xBD"},
        {"a\xC0\xAF"
         "b",
         "a\xEF\xBF\xBD\xEF\xBF\xBD"
         "b"},                                                                     // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                  // a surrogate
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
        {"\xD0", "\xEF\xBF\xBD"},                                                  // cut short
        {"\xE2\x80"
         "x",
         "\xEF\xBF\xBD\xEF\xBF\xBD"
         "x"},
    };
    for (const auto& [input, expected] : cases) {
        bool replaced = false;
        EXPECT_EQ(authoring::RepairUtf8(input, &replaced), expected);
        // The flag must tell exactly whether the text was altered, so the valid row expects false.
        EXPECT_EQ(replaced, input != expected);
    }
}

}  // namespace
