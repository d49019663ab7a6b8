// The title screen: its window, the fresh question reader, About, "Новая игра" and quitting.
#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QScreen>

#include "engine/m1.h"
#include "platform/FormRegistry.h"
#include "screens/QuitGame.h"
#include "screens/frmBrivlo.h"
#include "screens/frmLogo.h"
#include "tests/screens/GameScreenFixture.h"
#include "tests/support/TestSeams.h"

namespace {

class TitleScreenTest : public gamescreen::GameFolderTest {
  protected:
    frmLogo* ShowTitle() {
        return static_cast<frmLogo*>(platform::forms::Show(QStringLiteral("frmLogo")));
    }
};

// The window as it opens: no border, black, its size and texts, and a logo of pure black
// and white pixels at 106 x 94.
TEST_F(TitleScreenTest, WindowShowsNameLogoAndButtons) {
    frmLogo* logo = ShowTitle();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->windowTitle(), "Знатокус .ЗЕТ");
    EXPECT_TRUE(logo->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(logo->size(), QSize(540, 388));
    EXPECT_EQ(logo->Label1->text(), "Знатокус");
    EXPECT_EQ(logo->Label2->text(), ".ЗЕТ");
    EXPECT_EQ(logo->Label3->text(), " x");
    EXPECT_EQ(logo->Command1->text(), "Новая игра");
    EXPECT_EQ(logo->Command2->text(), "About");

    const QImage picture = logo->Image1->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), QSize(106, 94));
    int white = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            ASSERT_TRUE(pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255)) << x << "," << y;
            white += pixel == qRgb(255, 255, 255);
        }
    }
    EXPECT_GT(white, 100) << "the logo is not blank";

    const QImage shot = logo->grab().toImage();
    EXPECT_EQ(shot.pixelColor(2, 200), QColor(0, 0, 0)) << "black background";
}

// The names fit the window: "Знатокус" and ".ЗЕТ" end inside it at their designed sizes.
TEST_F(TitleScreenTest, NamesFitTheWindow) {
    frmLogo* logo = ShowTitle();
    for (const QLabel* label :
         {static_cast<QLabel*>(logo->Label1), static_cast<QLabel*>(logo->Label2)}) {
        const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
        EXPECT_LE(label->x() + textWidth, logo->width()) << label->text().toStdString();
    }
}

// The names ask for one family that this machine has (Verdana, or DejaVu Sans for it), so
// the first frame draws them without a fallback search; bold, at the designed sizes.
TEST_F(TitleScreenTest, NamesAskForOneInstalledFace) {
    frmLogo* logo = ShowTitle();
    const struct {
        const QLabel* label;
        qreal points;
    } names[] = {{logo->Label1, 48}, {logo->Label2, 60}};
    for (const auto& name : names) {
        const QFont font = name.label->font();
        ASSERT_EQ(font.families().size(), 1) << name.label->text().toStdString();
        EXPECT_EQ(QFontInfo(font).family(), font.families().front());
        EXPECT_TRUE(font.families().front() == "Verdana" ||
                    font.families().front() == "DejaVu Sans")
            << font.families().front().toStdString();
        EXPECT_TRUE(font.bold());
        EXPECT_EQ(font.pointSizeF(), name.points);
    }
}

// Every load of the title screen gives the engine a new question reader that shuffles.
TEST_F(TitleScreenTest, LoadReplacesTheQuestionReader) {
    m1::Quest = std::make_unique<clsInc>();
    m1::Quest->setQuestion("прежний");
    frmLogo* logo = ShowTitle();
    ASSERT_NE(m1::Quest, nullptr);
    EXPECT_EQ(m1::Quest->Question(), "");
    EXPECT_EQ(m1::Quest->RandomAnswers(), -1);

    m1::Quest->setQuestion("первый показ");
    platform::forms::Unload(logo);
    ShowTitle();
    EXPECT_EQ(m1::Quest->Question(), "");
}

// "About" shows the version with revision 2 in the message panel.
TEST_F(TitleScreenTest, AboutShowsTheVersion) {
    frmLogo* logo = ShowTitle();
    gamescreen::Click(logo->Command2);
    platform::Form* panel = platform::forms::Find("frmDlg");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    bool shown = false;
    for (const QLabel* label : panel->findChildren<QLabel*>()) {
        shown = shown || label->text() == "Версия 1.00, сборка 2 предварительная";
    }
    EXPECT_TRUE(shown);
}

// Back from a won game the winner's panel hides none of the title screen's buttons, while the
// title screen waits minimised and once it is restored, and the title screen leaves the panel's
// message in view; both stay on the screen.
TEST_F(TitleScreenTest, WinnersPanelLeavesTheButtonsInView) {
    StartGame({"Аня", "Боря"});
    auto* game = static_cast<frmBrivlo*>(platform::forms::Load(QStringLiteral("frmBrivlo")));
    ASSERT_NE(game, nullptr);
    m1::CurQuestion = 15;
    game->cmd_Click(2);  // the right answer to the last question
    auto* logo = static_cast<frmLogo*>(platform::forms::Find(QStringLiteral("frmLogo")));
    ASSERT_NE(logo, nullptr);
    ASSERT_TRUE(logo->isMinimized());
    platform::Form* panel = platform::forms::Find(QStringLiteral("frmDlg"));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());

    const QRect screen = panel->screen()->availableGeometry();
    for (const bool restored : {false, true}) {
        SCOPED_TRACE(restored ? "restored" : "minimised");
        if (restored) {
            logo->showNormal();
        }
        EXPECT_TRUE(screen.contains(logo->frameGeometry()));
        EXPECT_TRUE(screen.contains(panel->frameGeometry()));
        for (const QWidget* button :
             {static_cast<QWidget*>(logo->Command1), static_cast<QWidget*>(logo->Command2),
              static_cast<QWidget*>(logo->Label3)}) {
            const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
            EXPECT_FALSE(panel->frameGeometry().intersects(onScreen))
                << button->objectName().toStdString();
        }
        const QRect message(panel->mapToGlobal(QPoint(0, 0)), QSize(panel->width(), 64));
        EXPECT_FALSE(logo->frameGeometry().intersects(message));
    }
}

// "Новая игра" closes the title screen and opens the player selection; the game goes on.
TEST_F(TitleScreenTest, NewGameOpensThePlayerSelection) {
    EndWhenLastWindowCloses();
    frmLogo* logo = ShowTitle();
    gamescreen::Click(logo->Command1);
    EXPECT_EQ(platform::forms::Find("frmLogo"), nullptr);
    platform::Form* players = platform::forms::Find("Form1");
    ASSERT_NE(players, nullptr);
    EXPECT_TRUE(players->isVisible());
    EXPECT_TRUE(ProgramGoesOn());
    EXPECT_TRUE(testsupport::MessageBoxes().empty()) << "nothing tried to close the selection";
}

// Quitting starts the end screen beside the game when it is there and ends the game with 0;
// without it the game still ends, silently.
TEST_F(TitleScreenTest, QuitStartsTheEndScreenAndEnds) {
    for (const bool withEndScreen : {false, true}) {
        SCOPED_TRACE(withEndScreen);
        if (withEndScreen) {
            WriteScript("_end", "#!/bin/sh\necho started > end-started\n");
        }
        frmLogo* logo = ShowTitle();
        try {
            logo->Label3_Click();
            ADD_FAILURE() << "the program went on";
        } catch (const testsupport::ProgramEnded& ended) {
            EXPECT_EQ(ended.status, 0);
        }
        EXPECT_TRUE(testsupport::MessageBoxes().empty());
    }
    EXPECT_TRUE(
        gamescreen::WaitUntil([this] { return std::filesystem::exists(folder_ / "end-started"); }));
}

}  // namespace
