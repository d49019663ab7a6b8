// What the tests of the quiz text readers share: fixtures read whole, the questions a source
// should give compared field by field, the lines the notes name.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "authoring/Question.h"

namespace authoring_test {

inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(BRIVLO_TEST_DATA_DIR) + "/authoring/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Expected {
    int32_t line;
    std::string text;
    std::array<std::string, 4> answers;
    int32_t right;
    int32_t tier = 0;
};

inline void ExpectQuestions(const std::vector<authoring::Question>& got,
                            const std::vector<Expected>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("question " + std::to_string(i + 1) + ": " + want[i].text);
        EXPECT_EQ(got[i].line, want[i].line);
        EXPECT_EQ(got[i].text, want[i].text);
        EXPECT_EQ(got[i].answers, want[i].answers);
        EXPECT_EQ(got[i].right, want[i].right);
        EXPECT_EQ(got[i].tier, want[i].tier);
    }
}

inline std::vector<int32_t> NoteLines(const authoring::ImportResult& result) {
    std::vector<int32_t> lines;
    for (const authoring::SourceNote& note : result.notes) {
        lines.push_back(note.line);
    }
    return lines;
}

// The notes joined, one a line, for messages and substring checks.
inline std::string NoteTexts(const authoring::ImportResult& result) {
    std::string text;
    for (const authoring::SourceNote& note : result.notes) {
        text += std::to_string(note.line) + ": " + note.text + "\n";
    }
    return text;
}

inline authoring::Question MakeQuestion(std::string text, std::array<std::string, 4> answers,
                                        int32_t right, int32_t tier = 0) {
    authoring::Question q;
    q.text = std::move(text);
    q.answers = std::move(answers);
    q.right = right;
    q.tier = tier;
    return q;
}

}  // namespace authoring_test
