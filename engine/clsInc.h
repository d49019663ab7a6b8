// The question reader: loads one randomly drawn question from a question base file and
// optionally shuffles its four answers, moving the correct answer's number along. A reader
// draws no question of a file twice until it has drawn them all; a new game gets a new reader.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/DrawnNumbers.h"

class clsInc {
  public:
    // Loads a question from path ("base\" + file name; backslashes are folder separators).
    // Each line of the file is UTF-8 or Windows-1251, told apart line by line (DecodeGameLine);
    // only the question and its answers are decoded. On bad data it makes a fatal stop, which
    // does not return.
    void TakeQuest(std::string_view path);
    void ResetInfo();

    const std::string& Question() const { return question_; }
    void setQuestion(std::string value) { question_ = std::move(value); }
    const std::string& Answer1() const { return answers_[0]; }
    const std::string& Answer2() const { return answers_[1]; }
    const std::string& Answer3() const { return answers_[2]; }
    void setAnswer3(std::string value) { answers_[2] = std::move(value); }
    const std::string& Answer4() const { return answers_[3]; }
    int16_t WellAnswer() const { return wellAnswer_; }
    void setWellAnswer(int16_t value) { wellAnswer_ = value; }
    // A truth value: -1 shuffles, anything else keeps the file's order.
    int16_t RandomAnswers() const { return randomAnswers_; }
    void setRandomAnswers(int16_t value) { randomAnswers_ = value; }

  private:
    void Shuffle();

    std::string question_;
    std::array<std::string, 4> answers_;
    int16_t wellAnswer_ = 0;
    int16_t randomAnswers_ = 0;
    m1::DrawnNumbers drawn_;
};
