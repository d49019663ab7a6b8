/*
 * Checks one tier of questions and returns its problems as a list. Both entry points only choose
 * where a LineReader gets its lines and pass it to CheckLines. That goes through the lines once
 * with TierBlocks, noting problems as they come up, then adds what can be told only at the end:
 * the texts for taken answers, blocks cut short and numbers not found. A file that cannot be
 * opened, yields no first line or has an unplayable count returns early with what is known by
 * then.
 */
#include "engine/BaseCheck.h"

#include <algorithm>
#include <map>

#include "engine/LineReader.h"
#include "engine/TextFile.h"
#include "engine/TierBlocks.h"

namespace m1 {
namespace {

std::string WhatIsMissing(int32_t linesRead) {
    static const char* const kMissing[] = {
        "нет ни одного ответа",
        "нет второго ответа",
        "нет третьего ответа",
        "нет четвёртого ответа",
        "нет строки после четвёртого ответа",
    };
    // Indexed by how many lines followed the question: after 2, the third answer is the first one
    // missing. The clamp keeps any other number inside the table.
    return kMissing[std::clamp(linesRead, 0, kLinesAfterQuestion - 1)];
}

std::string NumberRange(int32_t first, int32_t last) {
    if (first == last) {
        return "нет вопроса " + std::to_string(first);
    }
    return "нет вопросов " + std::to_string(first) + "–" + std::to_string(last);
}

// "второй ответ к вопросу 3"
std::string AnswerOf(int32_t slot, int32_t question) {
    static const char* const kOrdinal[] = {"первый", "второй", "третий", "четвёртый"};
    // Slots count from 1, the table from 0.
    return std::string(kOrdinal[std::clamp(slot, 1, 4) - 1]) + " ответ к вопросу " +
           std::to_string(question);
}

// An answer line that the game reads as question `taken`; where the author's own line of that
// number stands is known only further down.
struct TakenAnswer {
    size_t problem;  // index into the problems
    int32_t taken;
    int32_t slot;
    int32_t blockNumber;
    int32_t authorsLine = 0;  // the next question line with the taken number, if any
};

std::string TakenAnswerText(const TakenAnswer& t) {
    const std::string taken = std::to_string(t.taken);
    std::string text = AnswerOf(t.slot, t.blockNumber) + " начинается с «" + taken +
                       ".» — игра примет его за вопрос " + taken;
    if (t.authorsLine > 0) {
        return text + ", а вопрос " + taken + " из строки " + std::to_string(t.authorsLine) +
               " не покажет";
    }
    return text + "; если это и есть вопрос " + taken + ", то у вопроса " +
           std::to_string(t.blockNumber) + " не хватает ответов";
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
        // Noted before the line's other problems, and the stable sort keeps it ahead of them.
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
    TierBlocks blocks;
    blocks.Next(line);
    const int32_t count = blocks.Count();
    // Without a playable count no number can be judged in range or missing, so the check stops at
    // the first line.
    if (!blocks.CountIsPlayable()) {
        problems.push_back({BaseProblemKind::BadCount, 1,
                            "число вопросов в первой строке должно быть от 1 до 32767, а не " +
                                std::to_string(count)});
        return problems;
    }

    // The game plays the first line of question shape with the drawn number, wherever it
    // stands, and the five lines after it whatever their shape. Beside it runs the author's
    // layout of the same lines: where the two differ, a question plays wrongly.
    std::vector<TakenAnswer> taken;
    std::map<int32_t, size_t> takenAwaitingAuthorsLine;  // by the taken number
    bool drawnBlock = false;  // the layout's block is the one the game reads for its number
    while (nextLine()) {
        const LaidOutLine laid = blocks.Next(line);
        const int32_t number = laid.shapeNumber;
        const bool inRange = laid.questionShape && number >= 1 && number <= count;
        switch (laid.role) {
            case LineRole::Question:
                drawnBlock = laid.playedQuestion;
                // Blanks are reported only in blocks the game reads; in a repeated question they
                // would not show in play.
                if (drawnBlock && IsBlankLine(laid.rest)) {
                    problems.push_back({BaseProblemKind::BlankQuestion, lineNumber,
                                        "у вопроса " + std::to_string(number) +
                                            " нет текста после точки — игра покажет пустой "
                                            "вопрос"});
                }
                // An unplayed question in range lost its number to an earlier line. If that was an
                // answer, this line is recorded as the loser, and erasing the entry keeps later
                // repeats from replacing it.
                if (inRange && !laid.playedQuestion && !takenAwaitingAuthorsLine.empty()) {
                    const auto waiting = takenAwaitingAuthorsLine.find(number);
                    if (waiting != takenAwaitingAuthorsLine.end()) {
                        taken[waiting->second].authorsLine = lineNumber;
                        takenAwaitingAuthorsLine.erase(waiting);
                    }
                }
                break;
            case LineRole::Answer:
                if (laid.playedQuestion) {
                    takenAwaitingAuthorsLine.emplace(number, taken.size());
                    taken.push_back({problems.size(), number, laid.slot, laid.blockNumber});
                    // The text waits until the whole file is read, because the author's line may
                    // still be ahead; the index stored just above is this entry's place.
                    problems.push_back({BaseProblemKind::AnswerTakenForQuestion, lineNumber, {}});
                } else if (drawnBlock && IsBlankLine(ReadAnswerLine(line).text)) {
                    problems.push_back({BaseProblemKind::BlankAnswer, lineNumber,
                                        AnswerOf(laid.slot, laid.blockNumber) +
                                            " пуст — игра покажет пустую кнопку, как у "
                                            "убранного ответа"});
                }
                break;
            default:
                break;
        }
    }
    // This has to come before the sort, since the indexes are places in the unsorted list.
    for (const TakenAnswer& t : taken) {
        problems[t.problem].text = TakenAnswerText(t);
    }
    if (reader.ReadFailed()) {
        // One past the last line read, so it sorts after the problems of the lines before it.
        problems.push_back(
            {BaseProblemKind::ReadError, lineNumber + 1, "файл не читается дальше этой строки"});
    }
    for (const PlayedBlock& block : blocks.Open()) {
        const int32_t linesRead = blocks.LinesRead(block);
        if (linesRead < kLinesAfterQuestion) {
            problems.push_back({BaseProblemKind::CutBlock, block.line,
                                "вопрос " + std::to_string(block.number) + " обрывается — " +
                                    WhatIsMissing(linesRead)});
        }
    }
    const std::vector<int32_t>& found = blocks.PlayedLines();
    // Joins neighbouring missing numbers into one problem. With a count of 10 and 4, 5 and 6
    // missing, first stops at 4, last runs on to 6, and the search resumes at 7. Testing last <
    // count first keeps the lookup within the declared numbers.
    for (int32_t first = 1; first <= count; ++first) {
        if (found[static_cast<size_t>(first)] != 0) {
            continue;
        }
        int32_t last = first;
        while (last < count && found[static_cast<size_t>(last) + 1] == 0) {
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
