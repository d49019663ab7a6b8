// Whether a question or an answer fits the game screen, measured on the game's own answer
// button and question area, with the game's fonts.
#pragma once

#include <QWidget>
#include <memory>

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
    std::unique_ptr<QWidget> screen_;  // never shown: it only holds the measured controls
    KhsfButt* answer_;
    platform::Label* question_;
};

}  // namespace gamescreen
