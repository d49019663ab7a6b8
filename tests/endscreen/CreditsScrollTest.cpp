#include <gtest/gtest.h>

#include "endscreen/CreditsScroll.h"

using endscreen::CreditsScroll;

namespace {

constexpr float kStartTop = 480;  // the window's height: the picture starts just below it
constexpr float kHeight = 537;

// Runs ticks until the stop is set; returns the tick that set it (0 if none within maxTicks).
int tickThatSetsStop(CreditsScroll& scroll, int maxTicks) {
    for (int tick = 1; tick <= maxTicks; ++tick) {
        EXPECT_EQ(scroll.Timer1_Timer(), CreditsScroll::Tick::Moved) << "tick " << tick;
        if (scroll.Stop() == CreditsScroll::kTrue) {
            return tick;
        }
    }
    return 0;
}

}  // namespace

// Without input the picture rises 2 pixels a tick, the stop comes on tick 509 and tick 510 ends.
TEST(CreditsScroll, RunsOutOnTick510WithoutInput) {
    CreditsScroll scroll(kStartTop, kHeight);
    EXPECT_EQ(scroll.Stop(), CreditsScroll::kFalse);
    for (int tick = 1; tick <= 508; ++tick) {
        ASSERT_EQ(scroll.Timer1_Timer(), CreditsScroll::Tick::Moved) << "tick " << tick;
        ASSERT_EQ(scroll.Top(), kStartTop - 2 * tick) << "tick " << tick;
        ASSERT_EQ(scroll.Stop(), CreditsScroll::kFalse) << "tick " << tick;
    }
    EXPECT_EQ(scroll.Top(), -536);  // the last row still shows at the window's top edge

    EXPECT_EQ(scroll.Timer1_Timer(), CreditsScroll::Tick::Moved);
    EXPECT_EQ(scroll.Top(), -538);
    EXPECT_EQ(scroll.Stop(), CreditsScroll::kTrue);

    EXPECT_EQ(scroll.Timer1_Timer(), CreditsScroll::Tick::End);
    EXPECT_EQ(scroll.Top(), -538);
}

// The stop test is strict: a top equal to minus the height scrolls on, one below it stops.
TEST(CreditsScroll, StopsOnlyWhenTopIsBelowMinusHeight) {
    struct Case {
        const char* what;
        float startTop;
        float height;
        int stopTick;
    };
    const Case cases[] = {
        {"tick 1 lands exactly on -height", 0, 2, 2},
        {"tick 1 lands exactly on -height, tall picture", -535, 537, 2},
        {"tick 1 lands just below -height", -535.5f, 537, 1},
        {"odd start never hits -height", 1, 2, 2},
        {"the credits picture", kStartTop, kHeight, 509},
    };
    for (const Case& c : cases) {
        CreditsScroll scroll(c.startTop, c.height);
        EXPECT_EQ(tickThatSetsStop(scroll, 1000), c.stopTick) << c.what;
        EXPECT_LT(scroll.Top(), -c.height) << c.what;
        EXPECT_GE(scroll.Top() + CreditsScroll::kStepPixels, -c.height) << c.what;
    }
}

// A request before the first tick ends on that tick without a move; asking again changes nothing.
TEST(CreditsScroll, RequestBeforeFirstTickEndsWithoutMoving) {
    CreditsScroll scroll(kStartTop, kHeight);
    scroll.requestStop();
    EXPECT_EQ(scroll.Stop(), CreditsScroll::kTrue);
    scroll.requestStop();
    EXPECT_EQ(scroll.Stop(), CreditsScroll::kTrue);
    EXPECT_EQ(scroll.Timer1_Timer(), CreditsScroll::Tick::End);
    EXPECT_EQ(scroll.Top(), kStartTop);
}

// A request between two ticks mid-scroll waits for the next tick, which does not move.
TEST(CreditsScroll, RequestMidScrollEndsOnNextTick) {
    CreditsScroll scroll(kStartTop, kHeight);
    for (int tick = 0; tick < 100; ++tick) {
        ASSERT_EQ(scroll.Timer1_Timer(), CreditsScroll::Tick::Moved);
    }
    scroll.requestStop();
    EXPECT_EQ(scroll.Top(), 280);
    EXPECT_EQ(scroll.Timer1_Timer(), CreditsScroll::Tick::End);
    EXPECT_EQ(scroll.Top(), 280);
}
