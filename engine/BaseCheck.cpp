#include "engine/BaseCheck.h"

#include <algorithm>
#include <deque>

#include "engine/LineReader.h"
#include "engine/NumberText.h"
#include "engine/QuestionLine.h"
#include "engine/TextFile.h"

namespace m1 {
namespace {

// The lines a question line needs after it: four answers and one more.
constexpr int32_t kLinesAfterQuestion = 5;

struct OpenBlock {
    int32_t number;
    int32_t line;
    int32_t linesRead;  // of the kLinesAfterQuestion
};

std::string WhatIsMissing(int32_t linesRead) {
    static const char* const kMissing[] = {
        "нет ни одного ответа",
        "нет второго ответа",
        "нет третьего ответа",
        "нет четвёртого ответа",
        "нет строки после четвёртого ответа",
    };
    return kMissing[std::clamp(linesRead, 0, kLinesAfterQuestion - 1)];
}

std::string NumberRange(int32_t first, int32_t last) {
    if (first == last) {
        return "нет вопроса " + std::to_string(first);
    }
    return "нет вопросов " + std::to_string(first) + "–" + std::to_string(last);
}

std::vector<BaseProblem> CheckLines(LineReader& reader) {
    std::vector<BaseProblem> problems;
    if (!reader.IsOpen()) {
        problems.push_back({BaseProblemKind::CannotOpen, 0, "не удаётся открыть файл вопросов"});
        return problems;
    }

    int32_t lineNumber = 0;
    std::string_view line;
    const auto nextLine = [&] {
        if (!reader.NextLine(line)) {
            return false;
        }
        ++lineNumber;
        if (reader.LastLineWasCut()) {
            problems.push_back({BaseProblemKind::LongLine, lineNumber,
                                "строка длиннее " + std::to_string(LineReader::kMaxLineBytes) +
                                    " байт, её конец не будет прочитан"});
        }
        return true;
    };

    if (!nextLine()) {
        if (reader.ReadFailed()) {
            problems.push_back({BaseProblemKind::ReadError, 0, "файл не читается"});
        } else {
            problems.push_back({BaseProblemKind::Empty, 0, "файл пуст"});
        }
        return problems;
    }
    const int32_t count = LeadingWholeNumber(line);
    if (count < 1 || count > kMostQuestions) {
        problems.push_back({BaseProblemKind::BadCount, 1,
                            "число вопросов в первой строке должно быть от 1 до 32767, а не " +
                                std::to_string(count)});
        return problems;
    }

    // The game takes the first line of question shape with the drawn number, wherever it stands,
    // and the five lines after it whatever their shape; so does this pass.
    std::vector<bool> found(static_cast<size_t>(count) + 1, false);
    std::deque<OpenBlock> open;
    while (nextLine()) {
        for (OpenBlock& block : open) {
            ++block.linesRead;
        }
        while (!open.empty() && open.front().linesRead == kLinesAfterQuestion) {
            open.pop_front();
        }
        int32_t number = 0;
        std::string_view rest;
        if (ParseQuestionLine(line, number, rest) && number >= 1 && number <= count &&
            !found[static_cast<size_t>(number)]) {
            found[static_cast<size_t>(number)] = true;
            open.push_back({number, lineNumber, 0});
        }
    }
    if (reader.ReadFailed()) {
        problems.push_back(
            {BaseProblemKind::ReadError, lineNumber + 1, "файл не читается дальше этой строки"});
    }
    for (const OpenBlock& block : open) {
        problems.push_back({BaseProblemKind::CutBlock, block.line,
                            "вопрос " + std::to_string(block.number) + " обрывается — " +
                                WhatIsMissing(block.linesRead)});
    }
    for (int32_t first = 1; first <= count; ++first) {
        if (found[static_cast<size_t>(first)]) {
            continue;
        }
        int32_t last = first;
        while (last < count && !found[static_cast<size_t>(last) + 1]) {
            ++last;
        }
        problems.push_back({BaseProblemKind::MissingQuestion, 1,
                            NumberRange(first, last) + " (в первой строке объявлено " +
                                std::to_string(count) + ")"});
        first = last;
    }
    // In the order of the file; the missing numbers, a fact about the file as a whole, last.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const BaseProblem& a, const BaseProblem& b) {
                         const bool aMissing = a.kind == BaseProblemKind::MissingQuestion;
                         const bool bMissing = b.kind == BaseProblemKind::MissingQuestion;
                         return aMissing != bMissing ? bMissing : a.line < b.line;
                     });
    return problems;
}

}  // namespace

std::vector<BaseProblem> CheckTierFile(std::string_view gamePath) {
    LineReader reader(NativePath(gamePath));
    return CheckLines(reader);
}

std::vector<BaseProblem> CheckTierBytes(std::string bytes) {
    LineReader reader(LineReader::InMemory{}, std::move(bytes));
    return CheckLines(reader);
}

}  // namespace m1
