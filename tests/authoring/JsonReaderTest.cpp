/*
 * Exercises authoring::json::Read on texts held in memory. One text may hold several top-level
 * values; the result carries those that were read, a complete flag and, on failure, an error with
 * its line and column. The tests go from well-formed values and their positions through string
 * escapes and broken input to blank texts and the bounds on nesting and on the number of values.
 * They share no state, so each can run alone.
 */
#include "authoring/JsonReader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using authoring::json::Kind;

TEST(JsonReaderTest, ReadsValuesWithTheirLines) {
    const auto document = authoring::json::Read(
        "{\"a\": [1, -2.5e+3, \"x\"],\r\n \"b\": {\"c\": true},\r \"d\": null,\n\"a\": false}\n[]");
    ASSERT_TRUE(document.complete) << document.error;
    ASSERT_EQ(document.values.size(), 2U);
    const auto& root = document.values[0];
    ASSERT_TRUE(root.Is(Kind::Object));
    // Repeated names are not merged: keys lists both a's in the order of the text, while Find
    // stops at the first.
    EXPECT_EQ(root.keys, (std::vector<std::string>{"a", "b", "d", "a"}));
    const auto* a = root.Find("a");  // the first member of that name
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->items.size(), 3U);
    EXPECT_EQ(a->items[1].text, "-2.5e+3");
    EXPECT_EQ(a->items[2].text, "x");
    EXPECT_EQ(root.Find("b")->line, 2);
    EXPECT_TRUE(root.Find("b")->Find("c")->truth);
    EXPECT_EQ(root.Find("d")->line, 3);  // a lone CR ends a line too
    EXPECT_TRUE(root.Find("d")->Is(Kind::Null));
    EXPECT_EQ(document.values[1].line, 5);
    EXPECT_EQ(root.Find("nothing"), nullptr);
}

// A saved answer of the trivia API is one long line: the column tells its values apart, in
// characters (Cyrillic ones are two bytes), counted again on each line.
TEST(JsonReaderTest, KeepsTheColumnOfEveryValue) {
    const auto document =
        authoring::json::Read("[{\"ё\": \"Ёж\", \"b\": [1,true]}, {}]\n  \"x\"\r\n[1,  2, ]");
    ASSERT_EQ(document.values.size(), 2U);  // the third is cut short
    const auto& first = document.values[0];
    EXPECT_EQ(first.column, 1);
    EXPECT_EQ(first.items[0].column, 2);
    // The column is that of the value, not of its key: the key takes columns 3 to 5, the colon 6
    // and the blank 7. Counted in bytes it would be 9.
    EXPECT_EQ(first.items[0].Find("ё")->column, 8);
    EXPECT_EQ(first.items[0].Find("b")->column, 19);
    EXPECT_EQ(first.items[0].Find("b")->items[1].column, 22);
    EXPECT_EQ(first.items[1].column, 30);
    EXPECT_EQ(document.values[1].line, 2);
    EXPECT_EQ(document.values[1].column, 3);
    EXPECT_FALSE(document.complete);
    EXPECT_EQ(document.errorLine, 3);
    // The error stands at the bracket, where a value was due after the comma, and not at the start
    // of the array.
    EXPECT_EQ(document.errorColumn, 9);
}

TEST(JsonReaderTest, StringEscapes) {
    // Each input is a whole document made of one string. The split literal keeps the letter A out
    // of the hex escape before it, and the NUL is built by length because a plain literal would
    // end at it.
    const std::pair<std::string, std::string> cases[] = {
        {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
        {R"("\u0041\u00e9\u0416\u20AC")", "AéЖ€"},
        {R"("\ud83d\ude00")", "😀"},
        {R"("\ud83d x")", "\xEF\xBF\xBD x"},  // a high surrogate alone
        {R"("\ude00")", "\xEF\xBF\xBD"},      // a low surrogate alone
        {R"("\ud83d\u0041")",
         "\xEF\xBF\xBD"
         "A"},
        {R"("\u0000")", std::string(1, '\0')},
    };
    for (const auto& [input, expected] : cases) {
        const auto document = authoring::json::Read(input);
        ASSERT_TRUE(document.complete) << input << ": " << document.error;
        EXPECT_EQ(document.values[0].text, expected) << input;
    }
}

TEST(JsonReaderTest, StopsAtBrokenInputAndKeepsWhatCameBefore) {
    // The number is the line of the error within the broken piece alone. The last input is given
    // its length, 7, so that the NUL inside it is not taken for its end.
    const std::pair<std::string, int32_t> cases[] = {
        {"[1,\n2", 2},     {"{\"a\"\n 1}", 2},
        {"\"abc", 1},      {"\"ab\ncd\"", 1},
        {"\"\\u12\"", 1},  {"\"\\ud83d\\u12\"", 1},
        {"\"\\x\"", 1},    {"[01]", 1},
        {"[-]", 1},        {"[1.]", 1},
        {"[1e]", 1},       {"[tru]", 1},
        {"{\"a\":1,}", 1}, {"[1 2]", 1},
        {"{1:2}", 1},      {std::string("[\"a\0b\"]", 7), 1},
    };
    for (const auto& [input, line] : cases) {
        // The sound array in front gives the reader something to keep and moves each error down by
        // one line, hence line + 1 below.
        const auto document = authoring::json::Read("[0]\n" + input);
        EXPECT_FALSE(document.complete) << input;
        EXPECT_FALSE(document.error.empty()) << input;
        EXPECT_EQ(document.errorLine, line + 1) << input;
        ASSERT_FALSE(document.values.empty()) << input;
        EXPECT_EQ(document.values[0].items[0].text, "0");
    }
}

TEST(JsonReaderTest, ATextWithoutValuesIsNotADocument) {
    for (const std::string input : {"", " \r\n\t "}) {
        const auto document = authoring::json::Read(input);
        EXPECT_FALSE(document.complete);
        EXPECT_FALSE(document.error.empty());
        EXPECT_TRUE(document.values.empty());
    }
}

TEST(JsonReaderTest, LimitsTheNestingAndTheNumberOfValuesWithoutRecursion) {
    const auto within = authoring::json::Read(std::string(64, '[') + std::string(64, ']'));
    EXPECT_TRUE(within.complete) << within.error;
    const std::string deep(1'000'000, '[');
    for (const std::string& input : {deep, std::string(65, '[') + std::string(65, ']'),
                                     std::string(500'000, '{') /* no key ever */}) {
        const auto document = authoring::json::Read(input);
        EXPECT_FALSE(document.complete);
        EXPECT_TRUE(document.values.empty());
    }
    // The number of values is bounded too, wherever they are; the top-level values read before
    // the one that goes past the bound are kept.
    const std::string many = "[0, 1]\n[[2, 3], [4]]";
    // The text holds nine values, arrays included: three on the first line and six on the second.
    // With a bound of 8 the ninth, the 4, is one too many, so the whole second array is dropped.
    const auto withinCount = authoring::json::Read(many, authoring::json::kDeepestNesting, 9);
    EXPECT_TRUE(withinCount.complete) << withinCount.error;
    const auto pastCount = authoring::json::Read(many, authoring::json::kDeepestNesting, 8);
    EXPECT_FALSE(pastCount.complete);
    EXPECT_EQ(pastCount.errorLine, 2);
    EXPECT_EQ(pastCount.values.size(), 1U);

    // A long number is kept as written, not converted.
    const auto number = authoring::json::Read(std::string(100'000, '9'));
    ASSERT_TRUE(number.complete);
    EXPECT_EQ(number.values[0].text.size(), 100'000U);
}

}  // namespace
