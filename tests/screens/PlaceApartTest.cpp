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

// The game screen and a server game's join window: the join window stays clear of the start
// prompt, which the platform centres on the screen while players scan the code.
TEST(PlaceApartTest, JoinWindowStaysClearOfTheMiddleOfTheScreen) {
    const QSize game(514, 387);
    const QSize join(277, 521);
    const QSize prompt(427, 94);
    const QRect screens[] = {
        {0, 0, 1024, 768}, {0, 0, 1366, 768}, {0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    for (const QRect& screen : screens) {
        SCOPED_TRACE(testing::Message()
                     << screen.x() << " " << screen.width() << "x" << screen.height());
        const PlacesApart places = PlaceAtEdges(screen, game, {}, join);
        const QRect gameRect(places.window, game);
        const QRect joinRect(places.panel, join);
        const QRect promptRect(screen.center() - QPoint(prompt.width() / 2, prompt.height() / 2),
                               prompt);
        EXPECT_TRUE(screen.contains(gameRect));
        EXPECT_TRUE(screen.contains(joinRect));
        EXPECT_FALSE(gameRect.intersects(joinRect));
        EXPECT_FALSE(joinRect.intersects(promptRect));
    }
    // No room for both in a row: placed as any panel is.
    const QRect small(0, 0, 780, 600);
    const PlacesApart fallback = PlaceAtEdges(small, game, {}, join);
    const PlacesApart apart = PlaceApart(small, game, {}, join);
    EXPECT_EQ(fallback.window, apart.window);
    EXPECT_EQ(fallback.panel, apart.panel);
}

}  // namespace
