// Arbitrary bytes as a CSV file of questions: every question taken is whole (a text, four
// answers, the right one among them, a tier the game knows) and valid UTF-8 without control
// characters but tabs and line ends, and writing the questions out and
// reading them again gives the same questions, with nothing to note.
#include <cstdint>
#include <string>
#include <string_view>

#include "authoring/CsvFormat.h"
#include "engine/TextEncoding.h"

namespace {

bool GoodText(const std::string& text) {
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n') ||
            c == 0x7F) {
            return false;
        }
    }
    return !text.empty() && m1::IsValidUtf8(text);
}

void CheckWhole(const authoring::ImportResult& result) {
    for (const authoring::Question& q : result.questions) {
        if (!GoodText(q.text) || q.right < 0 || q.right > 3 || q.tier < 0 || q.tier > 3 ||
            q.line < 1) {
            __builtin_trap();
        }
        for (const std::string& answer : q.answers) {
            if (!GoodText(answer)) {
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
