#include <gtest/gtest.h>

#include "controls/PropertyBag.h"

namespace {

// Keys match whatever their letter case; a missing key gives the read default.
TEST(PropertyBagTest, ReadsKeysWithoutRegardToCase) {
    const PropertyBag bag{{"buttonmaxstrings", 2}, {"ForeColor", 16777215u}};
    EXPECT_EQ(bag.ReadProperty("ButtonMaxStrings", 0).toInt(), 2);
    EXPECT_EQ(bag.ReadProperty("FORECOLOR", 0u).toUInt(), 16777215u);
    EXPECT_EQ(bag.ReadProperty("Caption", "none").toString(), "none");
}

// Writing the default leaves the key out, also when an earlier write had stored it.
TEST(PropertyBagTest, WritingTheDefaultLeavesTheKeyOut) {
    PropertyBag bag;
    bag.WriteProperty("Caption", QString(), QString());
    EXPECT_FALSE(bag.Contains("Caption"));
    bag.WriteProperty("Caption", "Да", QString());
    bag.WriteProperty("Alignment", 1, 2);
    EXPECT_EQ(bag.Keys(), (QStringList{"Caption", "Alignment"}));
    bag.WriteProperty("caption", QString(), QString());
    EXPECT_EQ(bag.Keys(), (QStringList{"Alignment"}));
}

}  // namespace
