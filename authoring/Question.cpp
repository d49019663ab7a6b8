#include "authoring/Question.h"

#include <algorithm>

#include "engine/Cp1251.h"
#include "engine/TextEncoding.h"

namespace authoring {
namespace {

std::array<std::string, 3> WrongAnswers(const Question& q) {
    std::array<std::string, 3> wrong;
    size_t next = 0;
    for (int32_t i = 0; i < 4; ++i) {
        if (i != q.right) {
            wrong[next++] = q.answers[static_cast<size_t>(i)];
        }
    }
    std::sort(wrong.begin(), wrong.end());
    return wrong;
}

}  // namespace

bool SameQuestion(const Question& a, const Question& b) {
    return a.text == b.text &&
           a.answers[static_cast<size_t>(a.right)] == b.answers[static_cast<size_t>(b.right)] &&
           WrongAnswers(a) == WrongAnswers(b);
}

std::string SourceText(std::string_view bytes) {
    if (bytes.starts_with(m1::kUtf8ByteOrderMark)) {
        bytes.remove_prefix(m1::kUtf8ByteOrderMark.size());
    }
    if (m1::IsValidUtf8(bytes)) {
        return std::string(bytes);
    }
    return m1::DecodeCp1251(bytes);
}

}  // namespace authoring
