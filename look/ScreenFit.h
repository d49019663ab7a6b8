// Whether a question or an answer fits the game screen, measured on the game's own answer
// button and question area, with the game's fonts. Each text is measured once: a base repeats
// its answers («Да», «1945») many times, and a text fits or not wherever it stands.
#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <unordered_map>

#include "authoring/AuthorCheck.h"

class KhsfButt;

namespace platform {
class Label;
}

namespace gamescreen {

class ScreenFit : public authoring::TextFit {
  public:
    ScreenFit();
    ~ScreenFit() override;

    bool AnswerFits(const std::string& answer) override;
    bool QuestionFits(const std::string& question) override;

  private:
    bool MeasureAnswer(const std::string& answer);
    bool MeasureQuestion(const std::string& question);

    std::unique_ptr<QWidget> screen_;  // never shown: it only holds the measured controls
    KhsfButt* answer_;
    platform::Label* question_;
    // By text; an answer and a question of one text are measured apart (their places differ).
    std::unordered_map<std::string, bool> answerFits_;
    std::unordered_map<std::string, bool> questionFits_;
};

}  // namespace gamescreen
