// Arbitrary bytes as a CSV file of questions: every question taken is whole (a text, four
// answers, the right one among them, a tier the game knows), and writing the questions out and
// reading them again gives the same questions, with nothing to note.
#include <cstdint>
#include <string>
#include <string_view>

#include "authoring/CsvFormat.h"

namespace {

void CheckWhole(const authoring::ImportResult& result) {
    for (const authoring::Question& q : result.questions) {
        if (q.text.empty() || q.right < 0 || q.right > 3 || q.tier < 0 || q.tier > 3 ||
            q.line < 1) {
            __builtin_trap();
        }
        for (const std::string& answer : q.answers) {
            if (answer.empty()) {
                __builtin_trap();
            }
        }
    }
    for (const authoring::SourceNote& note : result.notes) {
        if (note.text.empty() || note.line < 1) {
            __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const authoring::ImportResult first = authoring::ParseCsv(bytes);
    CheckWhole(first);
    const authoring::ImportResult again = authoring::ParseCsv(authoring::WriteCsv(first.questions));
    CheckWhole(again);
    if (!again.notes.empty() || again.questions.size() != first.questions.size()) {
        __builtin_trap();
    }
    for (size_t i = 0; i < first.questions.size(); ++i) {
        if (!authoring::SameQuestion(first.questions[i], again.questions[i]) ||
            first.questions[i].tier != again.questions[i].tier) {
            __builtin_trap();
        }
    }
    return 0;
}
