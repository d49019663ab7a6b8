#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <functional>

#include "controls/KhsfButt.h"
#include "platform/Fonts.h"
#include "platform/Label.h"
#include "platform/Resources.h"
#include "tests/support/TestSeams.h"

namespace {

// A game-screen-like window holding one answer button of 3000 x 480 twips (200 x 32 px).
class KhsfButtTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window = new QWidget;
        window->resize(300, 100);
        button = new KhsfButt(window);
        button->setObjectName("cmd(1)");
        button->ReadProperties(PropertyBag{{"forecolor", 16777215u},
                                           {"font", platform::DesignFont("MS Sans Serif", 8.25)},
                                           {"buttonstrings", 1},
                                           {"buttonmaxstrings", 2}});
        button->setGeometry(10, 10, 200, 32);
        button->setPicture(platform::LoadResPicture(200));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        caption = button->findChild<platform::Label*>("cmd");
        measure = button->findChild<QLabel*>("Label1");
        ASSERT_NE(caption, nullptr);
        ASSERT_NE(measure, nullptr);
    }
    void TearDown() override { testsupport::CloseAllWindows(); }

    // One line of the caption's font, in twips, as the hidden measuring label reports it.
    int LineTwips() const { return measure->height() * 15; }

    QWidget* window = nullptr;
    KhsfButt* button = nullptr;
    platform::Label* caption = nullptr;
    QLabel* measure = nullptr;
};

// The game's stored set reaches the control, with its keys in lower case.
TEST_F(KhsfButtTest, ReadsTheGamesStoredSet) {
    EXPECT_EQ(button->ForeColor(), 16777215u);
    EXPECT_EQ(button->Alignment(), 2);
    EXPECT_TRUE(button->Enabled());
    EXPECT_FALSE(button->WriteMore());
    EXPECT_TRUE(button->Font().families().contains("MS Sans Serif"));
    EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    EXPECT_FALSE(measure->isVisible());
}

// Everything written comes back on reading, in the stored order; the highlighted-text colour is
// left out on writing and so comes back light yellow.
TEST_F(KhsfButtTest, PropertySetRoundTrip) {
    button->setCaption("Москва");
    button->setAlignment(0);
    button->setWriteMore(true);
    button->setEnabled(false);
    PropertyBag bag;
    button->WriteProperties(bag);
    EXPECT_EQ(bag.Keys(),
              (QStringList{"ForeColor", "Enabled", "Font", "ButtonStrings", "ButtonMaxStrings",
                           "Caption", "Picture", "Alignment", "WriteMore"}));

    KhsfButt copy(window);
    copy.ReadProperties(bag);
    EXPECT_EQ(copy.ForeColor(), 16777215u);
    EXPECT_FALSE(copy.Enabled());
    EXPECT_EQ(copy.Font(), button->Font());
    EXPECT_EQ(copy.ButtonStrings(), button->ButtonStrings());
    EXPECT_EQ(copy.ButtonMaxStrings(), button->ButtonMaxStrings());
    EXPECT_EQ(copy.Caption(), "Москва");
    EXPECT_EQ(copy.Picture().cacheKey(), button->Picture().cacheKey());
    EXPECT_EQ(copy.Alignment(), 0);
    EXPECT_TRUE(copy.WriteMore());

    const struct {
        uint32_t saved;
        uint32_t readBack;
    } colours[] = {
        {0x8000000Eu, 0x0080FFFFu}, {0x000000FFu, 0x000000FFu}, {0x80000008u, 0x80000008u}};
    for (const auto& c : colours) {
        button->setForeColor(c.saved);
        PropertyBag saved;
        button->WriteProperties(saved);
        EXPECT_EQ(saved.Contains("ForeColor"), c.saved != 0x8000000Eu);
        KhsfButt reread(window);
        reread.ReadProperties(saved);
        EXPECT_EQ(reread.ForeColor(), c.readBack) << std::hex << c.saved;
    }
}

// Reading the set assigns the caption without fitting; a resize or a caption assignment fits.
TEST_F(KhsfButtTest, OnlyCaptionAndResizeFit) {
    const QRect before = button->CaptionRectTwips();
    PropertyBag bag;
    bag.WriteProperty("Caption", "Очень длинный ответ, которому не хватит и двух строк кнопки",
                      QString());
    button->ReadProperties(bag);
    EXPECT_EQ(button->CaptionRectTwips(), before);
    EXPECT_EQ(button->ButtonStrings(), 0);  // from the set, not from a fitting

    button->setCaption("Да");
    const int h = LineTwips();
    EXPECT_EQ(button->ButtonStrings(), 1);
    EXPECT_EQ(button->ButtonMaxStrings(), 480 / h);
    EXPECT_EQ(button->CaptionRectTwips(), QRect(100, (480 - h) / 2, 3000, h));

    // A bigger font or WriteMore waits for the next fitting.
    const QRect fitted = button->CaptionRectTwips();
    button->setFont(platform::DesignFont("MS Sans Serif", 14));
    button->setWriteMore(true);
    EXPECT_EQ(button->CaptionRectTwips(), fitted);
    button->resize(200, 40);
    EXPECT_EQ(button->CaptionRectTwips(), QRect(100, (600 - LineTwips()) / 2, 3000, LineTwips()));
}

// A caption of about three button widths reports 3 lines needed but gets the 2 that fit;
// with WriteMore it gets all 3 and sticks out above and below.
TEST_F(KhsfButtTest, LongCaptionIsCutToTheLinesThatFit) {
    const QString longText =
        "Самая длинная река Европы, впадающая в Каспийское море у города Астрахань";
    button->setCaption(longText);
    const int h = LineTwips();
    const int w = measure->width() * 15;
    ASSERT_GT(w, 2 * 3000);
    ASSERT_LE(w, 3 * 3000);
    ASSERT_EQ(480 / h, 2);
    EXPECT_EQ(button->ButtonStrings(), 3);
    EXPECT_EQ(button->CaptionRectTwips(), QRect(100, (480 - 2 * h) / 2, 3000, 2 * h));
    button->setWriteMore(true);
    button->setCaption(longText);
    EXPECT_EQ(button->CaptionRectTwips(), QRect(100, (480 - 3 * h) / 2, 3000, 3 * h));
    EXPECT_LT(button->CaptionRectTwips().top(), 0);
}

// No caption that fits in the button's two lines loses a word: the caption label is as high
// as the lines its text wraps into, as the label lays them out (boundingRect of the same text
// at the label's text width), around the one- and two-line boundaries in DejaVu Sans and for
// the game's own face. Beyond two lines the caption is cut, and ButtonStrings tells the need.
TEST_F(KhsfButtTest, NoWordIsLostWithinTheLinesThatFit) {
    QFont dejaVu(QStringLiteral("DejaVu Sans"));
    dejaVu.setPointSizeF(8.25);
    const QFont game = button->Font();
    const struct {
        const QFont& font;
        const char* caption;
        int32_t lines;
    } cases[] = {
        {dejaVu, "Любой из этих вариантов ответа", 1},
        {dejaVu, "Все варианты, кроме последнего", 2},
        {dejaVu, "Второй и третий варианты вместе", 2},
        {dejaVu, "Ни один из этих вариантов ответа", 2},
        {dejaVu, "Самый длинный вариант ответа, который займёт три строки", 2},
        {dejaVu, "Река Волга впадает в Каспийское море, а Дон в Азовское", 3},
        {game, "этих вариантов кроме самого первого", 2},
        {game, "Волга, Кама, Ока, Дон, Урал, Печора", 1},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.caption);
        SCOPED_TRACE(text.toStdString());
        button->setFont(c.font);
        button->setCaption(text);
        const int h = LineTwips();
        ASSERT_EQ(480 / h, 2);
        EXPECT_EQ(button->ButtonStrings(), c.lines);
        const int used = std::min(c.lines, 2);
        EXPECT_EQ(button->CaptionRectTwips(), QRect(100, (480 - used * h) / 2, 3000, used * h));
        const QRect textArea = caption->contentsRect();
        const int wrapped = caption->fontMetrics()
                                .boundingRect(QRect(0, 0, textArea.width(), 1000),
                                              int(caption->alignment()) | Qt::TextWordWrap, text)
                                .height();
        if (c.lines <= 2) {
            EXPECT_GE(textArea.height(), wrapped) << "a wrapped line is cut off";
        } else {
            EXPECT_LT(textArea.height(), wrapped);
        }
    }
}

// Wrapped caption text stays inside the button: the part of the caption label that hangs past
// the control's right edge holds no text, so no letter is cut off.
TEST_F(KhsfButtTest, WrappedTextStaysInsideTheButton) {
    button->setCaption("Волга, Кама, Ока, Дон, Урал, Печора, Нева");
    const QRect textArea = caption->contentsRect().translated(caption->pos());
    EXPECT_EQ(caption->x(), 7);  // 100 twips in, as designed
    EXPECT_LE(textArea.right(), button->width() - 1);
}

// A control of no width has no line count: the caption keeps its place and the counts stay.
TEST_F(KhsfButtTest, ZeroWidthLeavesTheCaptionAlone) {
    button->setCaption("Да");
    const QRect fitted = button->CaptionRectTwips();
    button->resize(0, 32);
    button->setCaption("Нет");
    EXPECT_EQ(button->CaptionRectTwips(), fitted);
    EXPECT_EQ(button->ButtonStrings(), 1);
}

// The line counts are read only: at run time 382, in design 387; nothing changes or notifies.
TEST_F(KhsfButtTest, LineCountsRefuseAssignment) {
    button->setCaption("Да");
    QSignalSpy changes(button, &KhsfButt::PropertyChanged);
    for (const bool running : {true, false}) {
        button->setAmbientUserMode(running);
        const int expected = running ? 382 : 387;
        const QString text = running ? "Set not supported at runtime" : "Set not permitted";
        // Lambdas, not pointers to the member functions: g++'s UBSan takes the address in such a
        // pointer for the object and reports it as misaligned.
        const std::function<void()> assignments[] = {[this] { button->setButtonStrings(7); },
                                                     [this] { button->setButtonMaxStrings(7); }};
        for (const auto& assign : assignments) {
            try {
                assign();
                ADD_FAILURE() << "the assignment went through";
            } catch (const ControlError& error) {
                EXPECT_EQ(error.Number(), expected);
                EXPECT_EQ(error.Description(), text);
            }
        }
    }
    EXPECT_EQ(button->ButtonStrings(), 1);
    EXPECT_EQ(button->ButtonMaxStrings(), 480 / LineTwips());
    EXPECT_EQ(changes.count(), 0);
}

// Each assignment names its property; a caption is named before the fitting's line counts.
TEST_F(KhsfButtTest, AssignmentsNotifyByName) {
    QSignalSpy changes(button, &KhsfButt::PropertyChanged);
    button->setProperty("Caption", QStringLiteral("Да"));
    button->setForeColor(0xFF);
    EXPECT_THROW(button->setAlignment(3), ControlError);
    EXPECT_THROW(button->setAlignment(70000), ControlError);
    QStringList names;
    for (const auto& args : changes) {
        names << args.at(0).toString();
    }
    EXPECT_EQ(names, (QStringList{"Caption", "ButtonStrings", "ButtonMaxStrings", "ForeColor"}));
    EXPECT_EQ(button->property("Caption").toString(), "Да");
    EXPECT_EQ(button->Alignment(), 2);
}

// A click on the caption raises one Click and none of the mouse events; a click on the face
// beside it raises Down, Up and Click with twips positions.
TEST_F(KhsfButtTest, ClicksOnCaptionAndFace) {
    button->setCaption("Да");
    QSignalSpy clicks(button, &KhsfButt::Click);
    int downs = 0, moves = 0, ups = 0;
    float downX = -1, downY = -1;
    QObject::connect(button, &KhsfButt::MouseDown, [&](int16_t& b, int16_t&, float& x, float& y) {
        ++downs;
        EXPECT_EQ(b, 1);
        downX = x;
        downY = y;
    });
    QObject::connect(button, &KhsfButt::MouseMove,
                     [&](int16_t&, int16_t&, float&, float&) { ++moves; });
    QObject::connect(button, &KhsfButt::MouseUp,
                     [&](int16_t&, int16_t&, float&, float&) { ++ups; });

    QWindow* handle = window->windowHandle();
    const QPoint overCaption = caption->mapTo(window, caption->rect().center());
    ASSERT_EQ(window->childAt(overCaption), caption);
    QTest::mouseMove(handle, overCaption);
    QTest::mousePress(handle, Qt::LeftButton, {}, overCaption);
    QTest::mouseMove(handle, overCaption + QPoint(2, 1));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, overCaption + QPoint(2, 1));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(downs + moves + ups, 0);

    const QPoint beside = button->mapTo(window, QPoint(3, 2));  // left of the caption's 100 twips
    ASSERT_EQ(window->childAt(beside), button);
    QTest::mouseClick(handle, Qt::LeftButton, {}, beside);
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_FLOAT_EQ(downX, 45);
    EXPECT_FLOAT_EQ(downY, 30);
}

// A double-click, on the caption or on the face, raises one Click, as on Windows (where its
// second half is a DblClick); on the face the second press raises no MouseDown either.
TEST_F(KhsfButtTest, DoubleClickIsOneClick) {
    button->setCaption("Да");
    QSignalSpy clicks(button, &KhsfButt::Click);
    int downs = 0, ups = 0;
    QObject::connect(button, &KhsfButt::MouseDown,
                     [&](int16_t&, int16_t&, float&, float&) { ++downs; });
    QObject::connect(button, &KhsfButt::MouseUp,
                     [&](int16_t&, int16_t&, float&, float&) { ++ups; });
    QWindow* handle = window->windowHandle();
    QTest::mouseDClick(handle, Qt::LeftButton, {},
                       caption->mapTo(window, caption->rect().center()));
    EXPECT_EQ(clicks.count(), 1);
    QTest::mouseDClick(handle, Qt::LeftButton, {}, button->mapTo(window, QPoint(3, 2)));
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 2);
}

// A disabled button raises nothing.
TEST_F(KhsfButtTest, DisabledButtonRaisesNothing) {
    button->setCaption("Да");
    button->setEnabled(false);
    QSignalSpy clicks(button, &KhsfButt::Click);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      caption->mapTo(window, caption->rect().center()));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      button->mapTo(window, QPoint(3, 2)));
    EXPECT_EQ(clicks.count(), 0);
}

// The pointing hand, tip of the finger as hotspot, shows over the caption and the face.
TEST_F(KhsfButtTest, HandCursorOverCaptionAndFace) {
    for (const QWidget* w : {static_cast<QWidget*>(button), static_cast<QWidget*>(caption)}) {
        EXPECT_EQ(w->cursor().shape(), Qt::BitmapCursor);
        EXPECT_EQ(w->cursor().hotSpot(), QPoint(12, 1));
        EXPECT_EQ(w->cursor().pixmap().size(), QSize(32, 32));
    }
}

}  // namespace
