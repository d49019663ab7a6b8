#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

#include "platform/FormRegistry.h"
#include "screens/ShowDlg.h"
#include "screens/frmDlg.h"
#include "tests/support/TestSeams.h"

namespace {

// A window that asks for the panel and then closes, as the game screen does after a victory.
class Opener : public platform::Form {
  public:
    Opener() : Form(QStringLiteral("Opener")) {}
};
BRIVLO_REGISTER_FORM(Opener);

class frmDlgTest : public ::testing::Test {
  protected:
    void TearDown() override {
        if (TheDlg()) {
            TheDlg()->unloaddlg();
        }
        testsupport::CloseAllWindows();
    }

    // The panel is gone: no reference, not loaded, its window destroyed.
    static bool Closed(const QPointer<frmDlg>& panel) {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !TheDlg() && !platform::forms::Find("frmDlg") && panel.isNull();
    }

    static QPoint ScreenCentre() {
        return QGuiApplication::primaryScreen()->availableGeometry().center();
    }

    // A left click at a point of the panel, delivered to whatever lies there, as the window
    // system does.
    static void Click(frmDlg* panel, QPoint at) {
        QWidget* target = panel->childAt(at) ? panel->childAt(at) : panel;
        const QPointF local = target->mapFrom(panel, at);
        const QPointF global = panel->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
};

// A new panel: titled, its text with the line breaks kept, at the design size, centred, on
// top of nothing, without a title bar.
TEST_F(frmDlgTest, NewPanelIsCentredAtItsDesignSize) {
    ShowDlg("Версия 1.00, сборка 2\r\nпредварительная", "Знатокус .ЗЕТ");
    frmDlg* panel = TheDlg();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(platform::forms::Find("frmDlg"), panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->parentWidget(), nullptr);
    EXPECT_EQ(panel->size(), QSize(440, 375));
    EXPECT_EQ(panel->frameGeometry().center(), ScreenCentre());
    EXPECT_FALSE(panel->windowFlags() &
                 (Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint));
    EXPECT_EQ(panel->Label1->text(), "Знатокус .ЗЕТ");
    EXPECT_EQ(panel->Label2->text(), "Версия 1.00, сборка 2\nпредварительная");
    EXPECT_EQ(panel->Label1->geometry(), QRect(4, 6, 433, 16));
    EXPECT_EQ(panel->Label2->geometry(), QRect(8, 32, 425, 337));
}

// The picture fills the panel; what a larger frame shows beyond it is black.
TEST_F(frmDlgTest, PictureOverBlack) {
    ShowDlg("", "");
    frmDlg* panel = TheDlg();
    panel->resize(480, 400);
    const QImage shot = panel->grab().toImage();
    const QColor band = shot.pixelColor(2, 12);  // the title band, rows 3 to 24
    const QColor sky = shot.pixelColor(200, 200);
    EXPECT_GT(band.lightness(), 190);
    EXPECT_LT(qAbs(band.red() - band.blue()), 12);  // grey
    EXPECT_GT(sky.blue(), sky.red());               // pale blue
    EXPECT_EQ(shot.pixelColor(460, 390), QColor(Qt::black));
}

// A second message reuses the open panel: new title and text, same place, still visible.
TEST_F(frmDlgTest, SecondMessageReusesTheOpenPanel) {
    ShowDlg("первый", "Один");
    QPointer<frmDlg> first = TheDlg();
    first->move(first->pos() + QPoint(-37, 21));
    const QRect moved = first->geometry();
    ShowDlg("второй", "Два");
    EXPECT_EQ(TheDlg(), first);
    EXPECT_EQ(first->geometry(), moved);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->Label1->text(), "Два");
    EXPECT_EQ(first->Label2->text(), "второй");
    int panels = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        panels += w->objectName() == "frmDlg" && w->isVisible();
    }
    EXPECT_EQ(panels, 1);
}

// Keys that type a character close the panel; Delete (which X gives the text DEL), arrows,
// function keys and Shift do not.
TEST_F(frmDlgTest, TypedCharactersClose) {
    const struct {
        const char* name;
        Qt::Key key;
        const char* text;  // what the key types
        bool closes;
    } keys[] = {
        {"letter", Qt::Key_A, "a", true},
        {"Cyrillic letter", Qt::Key_unknown, "ж", true},
        {"digit", Qt::Key_7, "7", true},
        {"Space", Qt::Key_Space, " ", true},
        {"Enter", Qt::Key_Return, "\r", true},
        {"Esc", Qt::Key_Escape, "\x1b", true},
        {"Backspace", Qt::Key_Backspace, "\b", true},
        {"Tab", Qt::Key_Tab, "\t", true},
        {"Ctrl+C", Qt::Key_C, "\x03", true},
        {"Delete", Qt::Key_Delete, "\x7f", false},
        {"left arrow", Qt::Key_Left, "", false},
        {"down arrow", Qt::Key_Down, "", false},
        {"F1", Qt::Key_F1, "", false},
        {"F10", Qt::Key_F10, "", false},
        {"Shift", Qt::Key_Shift, "", false},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        ShowDlg("текст", "Правила игры");
        QPointer<frmDlg> panel = TheDlg();
        QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier, QString::fromUtf8(k.text));
        QApplication::sendEvent(panel.data(), &press);
        EXPECT_EQ(Closed(panel), k.closes);
    }
}

// A click on the title does nothing; on the message or the background beside it, it closes.
TEST_F(frmDlgTest, ClicksCloseExceptOnTheTitle) {
    ShowDlg("текст", "Неверные");
    QPointer<frmDlg> panel = TheDlg();
    Click(panel, panel->Label1->geometry().center());
    EXPECT_FALSE(Closed(panel));

    Click(panel, panel->Label2->geometry().center());
    EXPECT_TRUE(Closed(panel));

    ShowDlg("текст", "Неверные");
    panel = TheDlg();
    const QPoint between(200, 27);  // below the title, above the message
    ASSERT_EQ(panel->childAt(between), nullptr);
    Click(panel, between);
    EXPECT_TRUE(Closed(panel));
}

// After a moved panel was closed, the next message starts again centred at the design size.
TEST_F(frmDlgTest, NextPanelIsCentredAgain) {
    ShowDlg("первый", "Один");
    QPointer<frmDlg> first = TheDlg();
    first->setGeometry(10, 10, 500, 420);
    first->unloaddlg();
    ASSERT_TRUE(Closed(first));
    ShowDlg("второй", "Два");
    ASSERT_NE(TheDlg(), nullptr);
    EXPECT_EQ(TheDlg()->size(), QSize(440, 375));
    EXPECT_EQ(TheDlg()->frameGeometry().center(), ScreenCentre());
}

// Closing the window that asked for the panel leaves the panel open.
TEST_F(frmDlgTest, PanelOutlivesTheWindowThatOpenedIt) {
    platform::Form* opener = platform::forms::Show("Opener");
    ShowDlg("Победил Иван", "Победа!");
    ASSERT_TRUE(platform::forms::Unload(opener));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(platform::forms::Find("Opener"), nullptr);
    ASSERT_NE(TheDlg(), nullptr);
    EXPECT_TRUE(TheDlg()->isVisible());
    EXPECT_EQ(TheDlg()->Label1->text(), "Победа!");
}

// A panel closed by the window manager rather than by itself does not block the next message.
TEST_F(frmDlgTest, PanelClosedFromOutsideIsBuiltAnew) {
    ShowDlg("первый", "Один");
    QPointer<frmDlg> first = TheDlg();
    first->close();  // still waiting for its deletion
    ShowDlg("второй", "Два");
    ASSERT_NE(TheDlg(), nullptr);
    EXPECT_NE(TheDlg(), first);
    EXPECT_TRUE(TheDlg()->isVisible());
    EXPECT_EQ(TheDlg()->Label2->text(), "второй");
}

}  // namespace
