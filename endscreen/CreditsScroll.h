// The credits' scroll without any window: the stop request, the picture's top and one step per
// timer tick. The window only passes clicks, keys and ticks in and moves the picture to Top().
#pragma once

#include <cstdint>

namespace endscreen {

class CreditsScroll {
  public:
    // What a tick asks the window to do.
    enum class Tick {
        Moved,  // the picture went up; move it to Top()
        End,    // a stop was requested before this tick: end the program, nothing moves
    };

    static constexpr std::int16_t kTrue = -1;
    static constexpr std::int16_t kFalse = 0;
    static constexpr float kStepPixels = 2.0f;

    // Form_Load: the picture starts at startTop and no stop is requested.
    CreditsScroll(float startTop, float pictureHeight);

    // A click on the window or the picture, or a key that yields a character.
    void requestStop() { stop_ = kTrue; }

    // One tick of the scroll timer.
    Tick Timer1_Timer();

    std::int16_t Stop() const { return stop_; }
    float Top() const { return top_; }

  private:
    std::int16_t stop_ = kFalse;
    float top_;  // single precision, like the picture box's Top
    float height_;
};

}  // namespace endscreen
