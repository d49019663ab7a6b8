// What the fuzzers of the quiz text readers check of any source: every question taken has a
// text and four answers, each non-empty, trimmed, valid UTF-8 and on one line, the right one among
// them, its source line and a tier from 0 to 3; every note names a line of the source. Writing the
// questions out and reading them back gives the same questions in the same order with the same
// right place (and tier, where the format keeps it), and no notes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/Question.h"
#include "authoring/SourceLines.h"
#include "engine/TextEncoding.h"

namespace fuzzcheck {

using Parse = authoring::ImportResult (*)(std::string_view bytes);
using Write = std::string (*)(const std::vector<authoring::Question>& questions);

// Valid UTF-8 too, with no control character the game would show as a box (a tab is a blank).
inline bool GoodText(const std::string& text) {
    const bool control = std::any_of(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F;
    });
    return !text.empty() && authoring::TrimBlanks(text).size() == text.size() && !control &&
           m1::IsValidUtf8(text);
}

inline void CheckQuizText(std::string_view bytes, Parse parse, Write write, bool keepsTier) {
    const authoring::ImportResult read = parse(bytes);
    int32_t last = 0;
    for (const authoring::Question& q : read.questions) {
        bool good = GoodText(q.text) && q.right >= 0 && q.right <= 3 && q.line > last &&
                    q.tier >= 0 && q.tier <= (keepsTier ? 3 : 0);
        for (const std::string& answer : q.answers) {
            good = good && GoodText(answer);
        }
        if (!good) {
            __builtin_trap();
        }
        last = q.line;
    }
    for (const authoring::SourceNote& note : read.notes) {
        if (note.line < 1 || note.text.empty()) {
            __builtin_trap();
        }
    }

    const authoring::ImportResult again = parse(write(read.questions));
    if (!again.notes.empty() || again.questions.size() != read.questions.size()) {
        __builtin_trap();
    }
    for (size_t i = 0; i < read.questions.size(); ++i) {
        const authoring::Question& a = read.questions[i];
        const authoring::Question& b = again.questions[i];
        if (!authoring::SameQuestion(a, b) || a.answers != b.answers || a.right != b.right ||
            a.tier != b.tier) {
            __builtin_trap();
        }
    }
}

}  // namespace fuzzcheck
