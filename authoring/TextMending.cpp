/*
 * Rewrites one question in place so that it fits the line format of a tier file, or refuses it.
 * MendForTierFile runs the text and then the four answers through Flatten and ReplaceBars, shields
 * wrong answers that would be read as something else, and last compares and measures the mended
 * texts. A refusal returns at once, so the question may be left half mended and changes may
 * already hold earlier entries.
 */
#include "authoring/TextMending.h"

#include <algorithm>
#include <string_view>

#include "authoring/SourceLines.h"
#include "engine/LineReader.h"
#include "engine/QuestionLine.h"

namespace authoring {
namespace {

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
constexpr std::string_view kBrokenBar = "\xC2\xA6";

// Line breaks and tabs inside a text become blanks; blanks at both ends go.
bool Flatten(std::string& text) {
    bool changed = false;
    for (char& c : text) {
        if (c == '\r' || c == '\n' || c == '\t') {
            c = ' ';
            changed = true;
        }
    }
    // Trimming comes after the replacement, so a break at either end goes as well. The return
    // value tells of replaced breaks and tabs, not of trimmed blanks.
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    return changed;
}

bool ReplaceBars(std::string& text) {
    bool changed = false;
    // The search can resume at the same place, because neither byte of the broken bar, C2 A6, is a
    // "|".
    for (size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at)) {
        text.replace(at, 1, kBrokenBar);
        changed = true;
    }
    return changed;
}

}  // namespace

bool MendForTierFile(Question& question, std::vector<std::string>& changes) {
    if (Flatten(question.text)) {
        changes.push_back("перевод строки в тексте вопроса заменён пробелом");
    }
    if (ReplaceBars(question.text)) {
        changes.push_back("«|» в тексте вопроса заменён на «¦»");
    }
    if (question.text.empty()) {
        changes.push_back("вопрос пропущен: у него нет текста");
        return false;
    }
    for (int32_t i = 0; i < 4; ++i) {
        std::string& answer = question.answers[static_cast<size_t>(i)];
        const std::string place = "ответ " + std::to_string(i + 1);
        if (Flatten(answer)) {
            changes.push_back(place + ": перевод строки заменён пробелом");
        }
        if (ReplaceBars(answer)) {
            changes.push_back(place + ": «|» заменён на «¦»");
        }
        if (answer.empty()) {
            changes.push_back("вопрос пропущен: " + place + " пуст");
            return false;
        }
        // The right answer is written after its ">", which no question line starts with.
        const bool wrong = i != question.right;
        const bool looksMarked = wrong && m1::ReadAnswerLine(answer).marked;
        if ((wrong && m1::HasQuestionShape(answer)) || looksMarked) {
            changes.push_back(place + " " + Quoted(answer) + ": перед ним поставлен неразрывный " +
                              "пробел, иначе игра приняла бы его за " +
                              (looksMarked ? "верный ответ" : "строку вопроса"));
            answer = std::string(kNoBreakSpace) + answer;
        }
    }
    // Compared after mending, since mending can make two answers equal: "a|b" and "a¦b" end up the
    // same.
    const std::vector<std::string_view> answers(question.answers.begin(), question.answers.end());
    if (const auto pair = IdenticalAnswers(answers)) {
        changes.push_back("вопрос пропущен: " + IdenticalAnswersText(answers, *pair) +
                          " — в игре их не отличить");
        return false;
    }
    const auto tooLong = [](const std::string& text) {
        // Counts bytes, not characters, and runs last because mending can lengthen a text: a
        // replaced bar adds one byte and a no-break space two.
        return text.size() + 8 > m1::LineReader::kMaxLineBytes;
    };
    if (tooLong(question.text) ||
        std::any_of(question.answers.begin(), question.answers.end(), tooLong)) {
        changes.push_back("вопрос пропущен: текст длиннее строки, которую читает игра");
        return false;
    }
    return true;
}

}  // namespace authoring
