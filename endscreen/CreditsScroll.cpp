#include "endscreen/CreditsScroll.h"

namespace endscreen {

CreditsScroll::CreditsScroll(float startTop, float pictureHeight)
    : top_(startTop), height_(pictureHeight) {}

CreditsScroll::Tick CreditsScroll::Timer1_Timer() {
    // A request made since the last tick ends the program now, without one more move.
    if (stop_ == kTrue) {
        return Tick::End;
    }
    top_ = top_ - kStepPixels;
    // Strictly beyond minus the height: at exactly -height it scrolls one step more.
    if (-height_ > top_) {
        stop_ = kTrue;
    }
    return Tick::Moved;
}

}  // namespace endscreen
