// A small JSON reader for the files the importers take: it keeps the line and column every value
// starts at (a saved answer of the trivia API is one long line), reads \uXXXX escapes (surrogate
// pairs too) and has no recursion, so no input can exhaust the stack; nesting deeper than a limit
// is refused. Numbers are kept as written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace authoring::json {

enum class Kind { Null, Boolean, Number, String, Array, Object };

struct Value {
    Kind kind = Kind::Null;
    int32_t line = 0;               // 1-based, where the value starts
    int32_t column = 0;             // 1-based, in characters of that line
    bool truth = false;             // a Boolean's value
    std::string text;               // a String's characters (UTF-8), a Number as written
    std::vector<Value> items;       // the elements of an Array, the values of an Object
    std::vector<std::string> keys;  // an Object's names, one per item

    bool Is(Kind k) const { return kind == k; }
    // The value of the first member named key of an Object; nullptr when there is none.
    const Value* Find(std::string_view key) const;
};

struct Document {
    std::vector<Value> values;  // the top-level values, in order
    bool complete = true;       // false when reading stopped at an error
    int32_t errorLine = 0;
    int32_t errorColumn = 0;
    std::string error;  // in Russian
};

inline constexpr int32_t kDeepestNesting = 64;
// A value takes about a hundred bytes however short its text; past this many the reading stops,
// so a file of "[1,1,1,..." cannot take fifty times its size. A saved answer holds ten values a
// question, and a base at most 32767 questions.
inline constexpr int64_t kMostValues = 2'000'000;

// Reads the values in text one after another (a single JSON text, or several saved ones joined
// together). At an error, or past mostValues values, the top-level values read before are
// kept. The text should be UTF-8; its bytes go into the strings as they are.
Document Read(std::string_view text, int32_t deepestNesting = kDeepestNesting,
              int64_t mostValues = kMostValues);

}  // namespace authoring::json
