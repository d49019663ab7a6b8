// Where the title screen and the winner's panel go on screens of many sizes: each on the screen,
// the panel clear of the title screen's buttons, side by side wherever there is room for it.
#include <gtest/gtest.h>

#include <QRect>

#include "screens/PlaceApart.h"

namespace {

// The title screen (540 x 388) with «Новая игра», «About» and « x» where it has them, and the
// panel with the one-pixel border a window manager gives it.
const QSize kTitle(540, 388);
const QList<QRect> kTitleButtons{{8, 352, 113, 25}, {136, 352, 113, 25}, {528, 0, 17, 17}};
const QSize kPanel(442, 377);

TEST(PlaceApartTest, PanelLeavesTheButtonsInViewOnEveryScreen) {
    const struct {
        QRect screen;
        bool sideBySide;  // room for both in a row
        bool apart;       // room for both without overlap
    } cases[] = {{{0, 0, 1024, 768}, true, true},      {{0, 0, 1024, 740}, true, true},
                 {{0, 0, 1366, 768}, true, true},      {{0, 0, 1920, 1080}, true, true},
                 {{1920, 0, 1280, 1024}, true, true},  {{0, 0, 800, 800}, false, true},
                 {{0, 0, 800, 600}, false, false},     {{0, 24, 640, 456}, false, false},
                 {{-800, 100, 800, 600}, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x() << "," << c.screen.y() << " "
                                        << c.screen.width() << "x" << c.screen.height());
        const PlacesApart places = PlaceApart(c.screen, kTitle, kTitleButtons, kPanel);
        const QRect title(places.window, kTitle);
        const QRect panel(places.panel, kPanel);
        EXPECT_TRUE(c.screen.contains(title));
        EXPECT_TRUE(c.screen.contains(panel));
        for (const QRect& button : kTitleButtons) {
            EXPECT_FALSE(panel.intersects(button.translated(places.window)))
                << button.x() << "," << button.y();
        }
        EXPECT_EQ(!title.intersects(panel), c.apart);
        if (c.sideBySide) {
            EXPECT_LT(title.right(), panel.left()) << "the panel right of the title screen";
            // The pair in the middle of the screen.
            EXPECT_LE(std::abs(title.left() - c.screen.left() - (c.screen.right() - panel.right())),
                      1);
            EXPECT_LE(std::abs(title.center().y() - c.screen.center().y()), 1);
        }
    }
}

}  // namespace
