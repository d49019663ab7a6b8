#include <gtest/gtest.h>

#include "CaptionFit.h"

namespace {

struct FitCase {
    const char* what;
    int32_t W, H, w, h;
    bool writeMore;
    bool fits;  // false: no fitting (a division by zero)
    int32_t linesNeeded, linesFit, height, top;
};

// The caption gets whole lines, capped at what fits unless WriteMore, centred on the control.
TEST(CaptionFitTest, WorkedFiguresAndEdges) {
    const FitCase cases[] = {
        {"narrower than the control", 3000, 480, 1500, 195, false, true, 1, 2, 195, 142},
        {"exactly the control's width", 3000, 480, 3000, 195, false, true, 1, 2, 195, 142},
        {"between one and two widths", 3000, 480, 4500, 195, false, true, 2, 2, 390, 45},
        {"exactly twice the width", 3000, 480, 6000, 195, false, true, 2, 2, 390, 45},
        {"one twip more than twice", 3000, 480, 6001, 195, false, true, 3, 2, 390, 45},
        {"three widths, cut to two", 3000, 480, 7500, 195, false, true, 3, 2, 390, 45},
        {"three widths, WriteMore", 3000, 480, 7500, 195, true, true, 3, 2, 585, -52},
        {"empty caption", 3000, 480, 0, 195, false, true, 0, 2, 0, 240},
        {"two measured lines as the unit", 3000, 480, 1500, 390, false, true, 1, 1, 390, 45},
        {"lower than one line", 3000, 150, 1500, 195, false, true, 1, 0, 0, 75},
        {"lower than one line, WriteMore", 3000, 150, 1500, 195, true, true, 1, 0, 195, -22},
        {"no width", 0, 480, 1500, 195, false, false, 0, 0, 0, 0},
        {"no line height", 3000, 480, 1500, 0, false, false, 0, 0, 0, 0},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto fit = FitCaption(c.W, c.H, c.w, c.h, c.writeMore);
        ASSERT_EQ(fit.has_value(), c.fits);
        if (!fit) {
            continue;
        }
        EXPECT_EQ(fit->linesNeeded, c.linesNeeded);
        EXPECT_EQ(fit->linesFit, c.linesFit);
        EXPECT_EQ(fit->height, c.height);
        EXPECT_EQ(fit->top, c.top);
    }
}

}  // namespace
