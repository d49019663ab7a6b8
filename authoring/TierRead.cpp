#include "authoring/TierRead.h"

#include <string_view>
#include <vector>

#include "engine/LineReader.h"
#include "engine/NumberText.h"
#include "engine/QuestionLine.h"
#include "engine/TextEncoding.h"

namespace authoring {

ImportResult ReadPlayableQuestions(const std::string& nativePath, int32_t tier) {
    ImportResult result;
    m1::LineReader reader(nativePath);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.NextLine(line)) {
        lines.emplace_back(line);
    }
    if (lines.empty()) {
        result.notes.push_back({0, "в файле нет вопросов"});
        return result;
    }
    const int32_t count = m1::LeadingWholeNumber(lines[0]);
    if (count < 1 || count > m1::kMostQuestions) {
        result.notes.push_back({1, "первая строка не число вопросов от 1 до 32767"});
        return result;
    }
    std::vector<size_t> firstShape(static_cast<size_t>(count) + 1, 0);
    for (size_t i = 1; i < lines.size(); ++i) {
        int32_t number = 0;
        std::string_view rest;
        if (m1::ParseQuestionLine(lines[i], number, rest) && number >= 1 && number <= count &&
            firstShape[static_cast<size_t>(number)] == 0) {
            firstShape[static_cast<size_t>(number)] = i;
        }
    }
    for (int32_t number = 1; number <= count; ++number) {
        const size_t at = firstShape[static_cast<size_t>(number)];
        if (at == 0) {
            result.notes.push_back({1, "нет вопроса " + std::to_string(number) + " — пропущен"});
            continue;
        }
        const auto lineNumber = static_cast<int32_t>(at + 1);
        if (at + 5 >= lines.size()) {  // four answers and the spare line are needed
            result.notes.push_back(
                {lineNumber, "вопрос " + std::to_string(number) + " обрывается — пропущен"});
            continue;
        }
        Question q;
        q.tier = tier;
        q.line = lineNumber;
        int32_t parsed = 0;
        std::string_view rest;
        m1::ParseQuestionLine(lines[at], parsed, rest);
        q.text = m1::DecodeGameLine(rest);
        for (size_t slot = 0; slot < 4; ++slot) {
            std::string_view answer = lines[at + 1 + slot];
            if (!answer.empty() && answer.front() == '>') {
                q.right = static_cast<int32_t>(slot);
                answer.remove_prefix(1);
            }
            q.answers[slot] = m1::DecodeGameLine(answer);
        }
        result.questions.push_back(std::move(q));
    }
    return result;
}

std::vector<Question> ReadPlayableBase(const std::vector<std::string>& tierPaths, int32_t onlyTier,
                                       std::vector<TierFileNote>& notes) {
    std::vector<Question> questions;
    for (size_t t = 0; t < tierPaths.size(); ++t) {
        const auto tier = static_cast<int32_t>(t) + 1;
        if (onlyTier != 0 && tier != onlyTier) {
            continue;
        }
        ImportResult read = ReadPlayableQuestions(tierPaths[t], tier);
        for (SourceNote& note : read.notes) {
            notes.push_back({tierPaths[t], std::move(note)});
        }
        for (Question& q : read.questions) {
            questions.push_back(std::move(q));
        }
    }
    return questions;
}

}  // namespace authoring
