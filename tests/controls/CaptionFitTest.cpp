#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>

#include "controls/CaptionFit.h"

namespace {

struct FitCase {
    const char* what;
    int32_t W, H, linesNeeded, h;
    bool writeMore;
    bool fits;  // false: no fitting (a division by zero)
    int32_t linesFit, height, top;
};

// The caption gets the whole lines it needs, capped at what fits unless WriteMore, centred on
// the control; the game's buttons are 3000 x 480 twips with a line of 195.
TEST(CaptionFitTest, WorkedFiguresAndEdges) {
    const FitCase cases[] = {
        {"one line", 3000, 480, 1, 195, false, true, 2, 195, 142},
        {"two lines", 3000, 480, 2, 195, false, true, 2, 390, 45},
        {"three lines, cut to two", 3000, 480, 3, 195, false, true, 2, 390, 45},
        {"three lines, WriteMore", 3000, 480, 3, 195, true, true, 2, 585, -52},
        {"empty caption", 3000, 480, 0, 195, false, true, 2, 0, 240},
        {"two measured lines as the unit", 3000, 480, 1, 390, false, true, 1, 390, 45},
        {"lower than one line", 3000, 150, 1, 195, false, true, 0, 0, 75},
        {"lower than one line, WriteMore", 3000, 150, 1, 195, true, true, 0, 195, -22},
        {"no width", 0, 480, 1, 195, false, false, 0, 0, 0},
        {"no line height", 3000, 480, 1, 0, false, false, 0, 0, 0},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto fit = FitCaption(c.W, c.H, c.linesNeeded, c.h, c.writeMore);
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

// Lines are counted where the words wrap, not from the one-line width over the width: around
// the one- and two-line boundaries of a 193-pixel wrap (a 200-pixel button less its right
// margin) in DejaVu Sans 8.25 pt. The one-line widths are checked first, so that a font that
// measures otherwise fails here instead of testing nothing.
TEST(CaptionFitTest, WrappedLinesAroundTheBoundaries) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8.25);
    const QFontMetrics metrics(font);
    ASSERT_EQ(QFontInfo(font).family(), QStringLiteral("DejaVu Sans"));
    constexpr int kWrap = 193;
    const struct {
        const char* caption;
        int minWidth, maxWidth;  // its width on one line, in pixels
        int32_t lines;
    } cases[] = {
        {"Любой из этих вариантов ответа", 180, kWrap, 1},
        // Wider than the wrap, not wider than the button: one line by the width alone.
        {"Все варианты, кроме последнего", kWrap + 1, 200, 2},
        {"Второй и третий варианты вместе", kWrap + 1, 200, 2},
        {"Ни один из этих вариантов ответа", 201, 210, 2},
        {"Самый длинный вариант ответа, который займёт три строки", 340, 2 * kWrap, 2},
        // Under two button widths, but its words break into three lines.
        {"Река Волга впадает в Каспийское море, а Дон в Азовское", 2 * 160, 2 * 200, 3},
        {"Человеконенавистничество", 1, kWrap, 1},
        // A caption with a line break is measured in lines of two: its unit is two lines high.
        {"Да\r\nНет", 1, kWrap, 1},
        {"Все варианты, кроме последнего\r\nДа", kWrap + 1, 200, 2},
        {"", 0, 0, 0},
    };
    for (const auto& c : cases) {
        const QString caption = QString::fromUtf8(c.caption);
        SCOPED_TRACE(caption.toStdString());
        int oneLine = 0;
        for (const QString& line : QString(caption).replace("\r\n", "\n").split('\n')) {
            oneLine = std::max(oneLine, metrics.horizontalAdvance(line));
        }
        ASSERT_GE(oneLine, c.minWidth);
        ASSERT_LE(oneLine, c.maxWidth);
        EXPECT_EQ(WrappedCaptionLines(caption, font, kWrap), c.lines);
    }
}

}  // namespace
