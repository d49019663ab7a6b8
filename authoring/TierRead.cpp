/*
 * Reads tier files into Question values by following the engine's TierBlocks line by line.
 * ReadPlayableQuestions takes the count from the first line, feeds the later lines into slots
 * indexed by question number, and then walks the slots in order, turning whole ones into questions
 * and the rest into notes. ReadPlayableBase repeats this for the chosen files and ties the notes
 * to their paths.
 */
#include "authoring/TierRead.h"

#include <string_view>
#include <vector>

#include "engine/LineReader.h"
#include "engine/TierBlocks.h"

namespace authoring {

ImportResult ReadPlayableQuestions(const std::string& nativePath, int32_t tier) {
    ImportResult result;
    m1::LineReader reader(nativePath);
    std::string_view line;
    if (!reader.NextLine(line)) {
        result.notes.push_back({0, "в файле нет вопросов"});
        return result;
    }
    m1::TierBlocks blocks;
    blocks.Next(line);
    if (!blocks.CountIsPlayable()) {
        result.notes.push_back({1, "первая строка не число вопросов от 1 до 32767"});
        return result;
    }
    const int32_t count = blocks.Count();
    // One slot more than the count, so a question's number is its own index; slot 0 is passed
    // over.
    std::vector<m1::PlayedQuestion> played(static_cast<size_t>(count) + 1);
    for (int32_t number = 1; number <= count; ++number) {
        played[static_cast<size_t>(number)].number = number;
    }
    while (reader.NextLine(line)) {
        const m1::LaidOutLine laid = blocks.Next(line);
        // Next must see the line first, as its result goes into Take. The line goes to every block
        // open at that point, not just to the latest.
        for (const m1::PlayedBlock& block : blocks.Open()) {
            blocks.Take(line, laid, played[static_cast<size_t>(block.number)]);
        }
    }
    for (int32_t number = 1; number <= count; ++number) {
        m1::PlayedQuestion& p = played[static_cast<size_t>(number)];
        if (p.line == 0) {
            result.notes.push_back({1, "нет вопроса " + std::to_string(number) + " — пропущен"});
            continue;
        }
        if (!p.Whole()) {
            result.notes.push_back(
                {p.line, "вопрос " + std::to_string(number) + " обрывается — пропущен"});
            continue;
        }
        Question q;
        q.tier = tier;
        q.line = p.line;
        q.text = std::move(p.text);
        q.answers = std::move(p.answers);
        q.right = p.Right();
        result.questions.push_back(std::move(q));
    }
    return result;
}

std::vector<Question> ReadPlayableBase(const std::vector<std::string>& tierPaths, int32_t onlyTier,
                                       std::vector<TierFileNote>& notes) {
    std::vector<Question> questions;
    for (size_t t = 0; t < tierPaths.size(); ++t) {
        const auto tier = static_cast<int32_t>(t) + 1;
        // Tiers count from 1, so tierPaths[0] is tier 1; a value past the list matches nothing and
        // gives no questions.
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
