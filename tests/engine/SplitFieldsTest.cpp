/*
 * Runs SplitFields over a table of texts and delimiters. Each SplitCase in the table becomes a
 * test of its own, whose body splits the text and compares both the fields and the returned index.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/m1.h"

namespace {

// The name becomes part of the test's name, so it must be unique in the table and use only
// letters, digits and underscores.
struct SplitCase {
    const char* name;
    std::string text;
    std::string delimiter;
    std::vector<std::string> fields;
};

class SplitFieldsCases : public ::testing::TestWithParam<SplitCase> {};

// Fields come out in order, delimiters never enter them, and the result is the highest index.
TEST_P(SplitFieldsCases, CutsAtEveryDelimiter) {
    const SplitCase& c = GetParam();
    // Starts with old content to show that the split replaces what the vector held instead of
    // appending to it.
    std::vector<std::string> fields = {"left over", "from before"};
    const int32_t n = m1::SplitFields(c.text, c.delimiter, fields);
    EXPECT_EQ(fields, c.fields);
    // "a|b|c" gives 2; an empty text still has one empty field and gives 0, so the result does not
    // drop to -1.
    EXPECT_EQ(n, static_cast<int32_t>(c.fields.size()) - 1);
}

// The search goes on behind each match: "aaa" cut at "aa" matches at 0, resumes at 2 and leaves ""
// and "a". The lambda at the end names each test after its case, so a failure shows which row
// broke.
INSTANTIATE_TEST_SUITE_P(
    Table, SplitFieldsCases,
    ::testing::Values(SplitCase{"three_fields", "a|b|c", "|", {"a", "b", "c"}},
                      SplitCase{"empty_text", "", "|", {""}},
                      SplitCase{"no_delimiter", "abc", "|", {"abc"}},
                      SplitCase{"delimiter_at_end", "a|", "|", {"a", ""}},
                      SplitCase{"delimiter_at_start", "|a", "|", {"", "a"}},
                      SplitCase{"two_in_a_row", "a||b", "|", {"a", "", "b"}},
                      SplitCase{"only_delimiters", "||", "|", {"", "", ""}},
                      SplitCase{"long_delimiter", "xaby", "ab", {"x", "y"}},
                      SplitCase{"matches_do_not_overlap", "aaa", "aa", {"", "a"}},
                      SplitCase{"partial_delimiter_stays", "xay", "ab", {"xay"}},
                      SplitCase{"case_is_exact", "aXbxc", "x", {"aXb", "c"}},
                      SplitCase{"cyrillic_fields",
                                "Общие знания|obshie1.txt:obshie2.txt",
                                "|",
                                {"Общие знания", "obshie1.txt:obshie2.txt"}},
                      SplitCase{"file_list", "a.txt:b.txt:c.txt", ":", {"a.txt", "b.txt", "c.txt"}},
                      SplitCase{"cyrillic_delimiter", "одинидваидтри", "ид", {"один", "ва", "три"}},
                      SplitCase{"vopr_reply",
                                "%vopr%|1|Q?|a|b|c|d|1|1|3",
                                "|",
                                {"%vopr%", "1", "Q?", "a", "b", "c", "d", "1", "1", "3"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
