// A question as the game screen shows it: the game's background, its question area with the
// question's font and colour, and the four answers on the game's own answer buttons (the same
// control, properties and face). What does not fit is seen cut, as the players would see it, and
// said under the picture.
#pragma once

#include <QLabel>
#include <QWidget>
#include <array>

#include "bases/TierDocument.h"

class KhsfButt;

namespace authoring {
class TextFit;
}

namespace platform {
class Label;
}

namespace editor {

class GamePreview : public QWidget {
    Q_OBJECT

  public:
    // fit measures as the authors' check does; it outlives the preview.
    GamePreview(authoring::TextFit& fit, QWidget* parent = nullptr);

    void Show(const bases::DocumentQuestion& question, int number);
    void ShowNothing();

    // What the preview shows for the answers, for the tests.
    bool AnswerCut(int place) const { return answerCut_[static_cast<size_t>(place)]; }
    KhsfButt* AnswerButton(int place) const { return buttons_[static_cast<size_t>(place)]; }

  private:
    class Screen;

    authoring::TextFit& fit_;
    Screen* screen_;
    platform::Label* question_;
    std::array<KhsfButt*, 4> buttons_{};
    QLabel* verdict_;
    std::array<bool, 4> answerCut_{};
};

}  // namespace editor
