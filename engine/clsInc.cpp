#include "engine/clsInc.h"

#include <array>

#include "engine/DrawnNumbers.h"
#include "engine/FatalStop.h"
#include "engine/LineReader.h"
#include "engine/RandomDraw.h"
#include "engine/TextFile.h"
#include "engine/TierBlocks.h"

namespace {

[[noreturn]] void StopOnBadFile(std::string_view what, std::string_view path) {
    // Quoted, so that a blank at the end of a file name shows.
    m1::FatalStop(std::string(what) + "\r\n«" + std::string(path) + "»", m1::kStyleCritical,
                  "ERROR!");
}

}  // namespace

void clsInc::ResetInfo() {
    question_.clear();
    for (auto& answer : answers_) {
        answer.clear();
    }
    wellAnswer_ = 0;
    randomAnswers_ = 0;
}

void clsInc::TakeQuest(std::string_view path) {
    m1::LineReader reader(m1::NativePath(path));
    if (!reader.IsOpen()) {
        StopOnBadFile("Не удаётся открыть файл вопросов", path);
    }
    std::string_view line;
    if (!reader.NextLine(line)) {
        StopOnBadFile("Файл вопросов пуст", path);
    }
    m1::TierBlocks blocks;
    blocks.Next(line);
    const int32_t count = blocks.Count();
    if (count == 0) {
        m1::FatalStop("Нет зарегистрированных вопросов\r\n" + std::string(path) + ", 0",
                      m1::kStyleCritical, "ERROR!");
    }
    if (!blocks.CountIsPlayable()) {
        StopOnBadFile("Число вопросов в первой строке должно быть от 1 до 32767, а не " +
                          std::to_string(count),
                      path);
    }

    m1::PlayedQuestion played;
    played.number = static_cast<int16_t>(drawn_.DrawFrom(path, count));
    wellAnswer_ = 1;  // stays so when no answer is marked

    // Read from the top only as far as the drawn question's lines: half the file on average.
    while (reader.NextLine(line) && !blocks.Follow(line, played)) {
    }
    if (played.line == 0) {
        m1::FatalStop("Error!", m1::kStyleOkOnly, "Brivlo");
    }
    question_ = std::move(played.text);
    if (!played.Whole()) {
        StopOnBadFile("Файл обрывается внутри вопроса " + std::to_string(played.number) +
                          ": после вопроса нужны четыре ответа и ещё одна строка",
                      path);
    }
    wellAnswer_ = static_cast<int16_t>(played.Right() + 1);
    answers_ = std::move(played.answers);

    if (randomAnswers_ == -1) {
        Shuffle();
    }
}

// Puts the answers, in file order, each into a uniformly drawn free slot; every order of the
// four is equally likely. Taken slots are tracked apart from their texts, so an empty answer
// keeps its slot and the correct answer's number moves exactly once.
void clsInc::Shuffle() {
    std::array<std::string, 4> arranged;
    std::array<bool, 4> taken{};
    int16_t placed = 0;
    int16_t newWell = wellAnswer_;
    while (placed < 4) {
        const int32_t slot = m1::DrawFromOneTo(4);
        if (slot < 1 || slot > 4 || taken[slot - 1]) {
            continue;
        }
        taken[slot - 1] = true;
        arranged[slot - 1] = std::move(answers_[placed]);
        ++placed;
        if (placed == wellAnswer_) {
            newWell = static_cast<int16_t>(slot);
        }
    }
    answers_ = std::move(arranged);
    wellAnswer_ = newWell;
}
