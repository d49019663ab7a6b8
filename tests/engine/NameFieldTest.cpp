#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/NameField.h"
#include "engine/m1.h"

namespace {

// Every name comes back from its field exactly as typed, and its field never splits a reply;
// a name without "|" or "%" is written as it is.
TEST(NameFieldTest, NamesComeBackWholeFromTheirField) {
    const struct {
        std::string name;
        std::string field;
    } cases[] = {
        {"Аня", "Аня"},
        {"", ""},
        {"Гл|еб", "Гл%7Cеб"},
        {"||", "%7C%7C"},
        {"|Гл|еб|", "%7CГл%7Cеб%7C"},
        {"100%", "100%25"},
        {"a%7Cb", "a%257Cb"},  // looks like an escaped bar, and is not one
        {"%25", "%2525"},
        {"\xE2\x80\xAEЗло", "\xE2\x80\xAEЗло"},
        {"שרה", "שרה"},
        {"Эмма \xF0\x9F\x98\x80", "Эмма \xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m1::NameToField(c.name), c.field);
        EXPECT_EQ(m1::NameFromField(c.field), c.name);
        std::vector<std::string> fields;
        EXPECT_EQ(m1::SplitFields("%win%|" + m1::NameToField(c.name) + "|20", "|", fields), 2);
        EXPECT_EQ(m1::NameFromField(fields[1]), c.name);
    }
}

// A "%" that escapes nothing, as in a field written by hand, reads as itself.
TEST(NameFieldTest, LonePercentSignsReadAsThemselves) {
    EXPECT_EQ(m1::NameFromField("50%"), "50%");
    EXPECT_EQ(m1::NameFromField("%zz%7"), "%zz%7");
    EXPECT_EQ(m1::NameFromField("a%7cb"), "a|b");
    EXPECT_EQ(m1::NameFromField("%%7C"), "%|");
}

}  // namespace
