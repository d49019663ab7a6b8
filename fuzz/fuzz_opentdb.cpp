// Arbitrary bytes as a saved answer of the trivia API: the JSON reader never fails hard (deep
// nesting, broken escapes, NUL bytes), every question taken is whole, and its texts are valid
// UTF-8 without control characters.
#include <cstdint>
#include <string>
#include <string_view>

#include "authoring/JsonReader.h"
#include "authoring/OpenTdbFormat.h"
#include "engine/TextEncoding.h"

namespace {

void CheckText(const std::string& text) {
    if (text.empty() || !m1::IsValidUtf8(text) || text.front() == ' ' || text.back() == ' ') {
        __builtin_trap();
    }
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20) {
            __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const authoring::ImportResult result = authoring::ParseOpenTdb(bytes);
    for (const authoring::Question& q : result.questions) {
        if (q.right != 0 || q.tier < 0 || q.tier > 3 || q.line < 1) {
            __builtin_trap();
        }
        CheckText(q.text);
        for (const std::string& answer : q.answers) {
            CheckText(answer);
        }
    }
    for (const authoring::SourceNote& note : result.notes) {
        if (note.text.empty() || note.line < 1 || !m1::IsValidUtf8(note.text)) {
            __builtin_trap();
        }
    }

    // The reader on its own with small limits, so that both are reached often.
    const authoring::json::Document document = authoring::json::Read(bytes, 3, 50);
    if (document.complete == !document.error.empty() ||
        (!document.complete && document.errorLine < 1)) {
        __builtin_trap();
    }
    return 0;
}
