#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QApplication>
#include <QButtonGroup>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/m1.h"
#include "platform/FormRegistry.h"
#include "platform/Resources.h"
#include "screens/GameType.h"
#include "tests/screens/SetupGameFolder.h"
#include "tests/support/TestSeams.h"

using setuptest::GameFolder;

namespace {

// The relative luminance of a colour (0 black, 1 white), as contrast ratios are computed.
double Luminance(QRgb rgb) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
           0.0722 * channel(qBlue(rgb));
}

double ContrastRatio(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How a button's face is drawn: the colour most of its inner pixels have (the caption's pixels
// are few), and the pixel that stands out most from it (the caption).
struct Face {
    QRgb face;
    QRgb caption;
};

Face FaceOf(QWidget* button) {
    const QImage shot = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int inset = 4;  // past the frame and its shading
    std::vector<QRgb> pixels;
    for (int y = inset; y < shot.height() - inset; ++y) {
        for (int x = inset; x < shot.width() - inset; ++x) {
            pixels.push_back(shot.pixel(x, y));
        }
    }
    std::vector<QRgb> byGrey = pixels;
    std::nth_element(byGrey.begin(), byGrey.begin() + byGrey.size() / 2, byGrey.end(),
                     [](QRgb a, QRgb b) { return Luminance(a) < Luminance(b); });
    const QRgb face = byGrey[byGrey.size() / 2];
    const QRgb caption = *std::max_element(pixels.begin(), pixels.end(), [face](QRgb a, QRgb b) {
        return ContrastRatio(a, face) < ContrastRatio(b, face);
    });
    return {face, caption};
}

// How far apart two colours are, in RGB steps (0 to 441).
double Distance(QRgb a, QRgb b) {
    return std::hypot(qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b));
}

using Rules = std::array<int32_t, 4>;

class Form2Test : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::ClearMessageBoxes();
        // Three players as the selection leaves them, one question base of three tiers.
        m1::Players = {{}, {"Аня", 0, 0, 0}, {"Боря", 0, 0, 0}, {"Вика", 0, 0, 0}};
        m1::PlayerCount = 3;
        m1::BaseFiles = {"proba1.txt", "proba2.txt", "proba3.txt"};
        m1::GameRules = {7, 7, 7, 7};
        m1::CreateQuest();
    }
    void TearDown() override {
        testsupport::CloseAllWindows();
        screens::ChooseGameType(screens::GameType::HotSeat);
        testsupport::ClearMessageBoxes();
    }

    platform::Form* Open() {
        form_ = platform::forms::Show("Form2");
        return form_;
    }
    template <class T>
    T* Control(const QString& name) {
        T* control = form_ ? form_->findChild<T*>(name) : nullptr;
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }
    QPushButton* Mode(int index) {
        return Control<QPushButton>(QStringLiteral("Option2(%1)").arg(index));
    }
    QScrollBar* Removals() { return Control<QScrollBar>("HScroll1"); }
    QString Shown() { return Control<QLabel>("Label2")->text(); }
    void Next() { Control<QPushButton>("Command2")->click(); }

    std::vector<int32_t> Helps() const {
        std::vector<int32_t> helps;
        for (const auto& player : m1::Players) {
            helps.push_back(player.Helps);
        }
        return helps;
    }

    GameFolder folder_;
    platform::Form* form_ = nullptr;
};

// Each mode button writes its row of points and burn flag (1, not -1) on "Далее".
TEST_F(Form2Test, ModesWriteTheirScoringRules) {
    const struct {
        int button;
        const char* caption;
        Rules rules;
    } cases[] = {{0, "Классик", {1, 2, 3, 0}},
                 {1, "Азарт", {1, 2, 3, 1}},
                 {2, "Тактик", {0, 0, 0, 0}},
                 {3, "Мастер сложных", {1, 2, 10, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        m1::GameRules = {7, 7, 7, 7};
        Open();
        EXPECT_EQ(Mode(c.button)->text(), QString::fromUtf8(c.caption));
        Mode(c.button)->click();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Mode(i)->isChecked(), i == c.button) << i;
        }
        Next();
        EXPECT_EQ(m1::GameRules, c.rules);
        EXPECT_EQ(platform::forms::Find("Form2"), nullptr);
    }
}

// Going back to another mode before closing applies the last one pressed.
TEST_F(Form2Test, LastPressedModeCounts) {
    Open();
    Mode(3)->click();
    Mode(1)->click();
    Mode(2)->click();
    Mode(2)->click();
    Next();
    EXPECT_EQ(m1::GameRules, (Rules{0, 0, 0, 0}));
}

// Every showing starts from Hot Seat, "Классик" and 3 removals, whatever was chosen before.
TEST_F(Form2Test, EveryShowingStartsFromTheDefaults) {
    Open();
    Mode(1)->click();
    Removals()->setValue(11);
    Next();
    ASSERT_EQ(m1::GameRules, (Rules{1, 2, 3, 1}));
    ASSERT_EQ(m1::Players[1].Helps, 11);

    for (int showing = 0; showing < 2; ++showing) {
        Open();
        EXPECT_TRUE(Control<QRadioButton>("Option1(0)")->isChecked());
        EXPECT_TRUE(Mode(0)->isChecked());
        EXPECT_EQ(Removals()->value(), 3);
        EXPECT_EQ(Shown(), "3");
        Next();
        EXPECT_EQ(m1::GameRules, (Rules{1, 2, 3, 0}));
        EXPECT_EQ(Helps(), (std::vector<int32_t>{0, 3, 3, 3}));
    }
}

// The count follows arrow and page steps and the end of a drag, not the thumb while dragged,
// and stops at 0 and 15.
TEST_F(Form2Test, CountFollowsTheScrollBarValue) {
    Open();
    QScrollBar* bar = Removals();
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Shown(), "4");
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(Shown(), "2");

    bar->setSliderDown(true);
    bar->setSliderPosition(12);
    EXPECT_EQ(Shown(), "2");
    bar->setSliderPosition(9);
    bar->setSliderDown(false);
    EXPECT_EQ(Shown(), "9");

    for (int i = 0; i < 20; ++i) {
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    }
    EXPECT_EQ(Shown(), "15");
    Next();
    EXPECT_EQ(Helps(), (std::vector<int32_t>{0, 15, 15, 15}));

    Open();
    for (int i = 0; i < 20; ++i) {
        Removals()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    }
    EXPECT_EQ(Shown(), "0");
    Next();
    EXPECT_EQ(Helps(), (std::vector<int32_t>{0, 0, 0, 0}));
}

// Reopened during a game, closing by the close button applies the rules again and gives every
// player the count shown, whatever each has left; it never refuses and the turn stays.
TEST_F(Form2Test, ClosingDuringAGameResetsEveryPlayersRemovals) {
    m1::Players[0].Helps = 42;
    m1::Players[1] = {"Аня", 4, 0, 2};
    m1::Players[2] = {"Боря", 1, 2, 0};
    m1::Players[3] = {"Вика", 0, 3, 0};
    m1::GameRules = {1, 2, 10, 0};
    m1::CurPlayer = 2;
    m1::CurQuestion = 7;
    Open();
    Mode(1)->click();
    Removals()->setValue(5);
    EXPECT_TRUE(form_->close());

    EXPECT_EQ(Helps(), (std::vector<int32_t>{42, 5, 5, 5}));
    EXPECT_EQ(m1::GameRules, (Rules{1, 2, 3, 1}));
    EXPECT_EQ(m1::Players[1].Score, 4);
    EXPECT_EQ(m1::Players[1].LastWell, 2);
    EXPECT_EQ(m1::CurPlayer, 2);
    EXPECT_EQ(m1::CurQuestion, 7);
    EXPECT_EQ(platform::forms::Find("Form2"), nullptr);
    // The close button does not open the game screen.
    EXPECT_EQ(platform::forms::Find("frmBrivlo"), nullptr);
}

// "Далее" applies the rules and then opens the game screen, whose first question already
// carries them; reopened during a game, "Далее" only brings the open game screen forward.
TEST_F(Form2Test, NextStartsTheGameOrBringsItForward) {
    m1::CurPlayer = 0;
    m1::CurQuestion = 0;
    Open();
    Removals()->setValue(4);
    Next();
    platform::Form* game = platform::forms::Find("frmBrivlo");
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isVisible());
    EXPECT_EQ(m1::CurQuestion, 1);
    EXPECT_EQ(m1::CurPlayer, 1);
    const auto shown = [game](const char* label) {
        auto* control = game->findChild<QLabel*>(label);
        return control ? control->text() : QString();
    };
    EXPECT_EQ(shown("Label2"), "Цена вопроса: 1");
    EXPECT_EQ(shown("Label4"), "4");

    // The game moves on, then the scoreboard opens the rules again.
    m1::CurQuestion = 7;
    m1::CurPlayer = 3;
    m1::Players[2].Helps = 1;
    Open();
    Mode(3)->click();
    Removals()->setValue(6);
    Next();
    EXPECT_EQ(platform::forms::Find("frmBrivlo"), game);
    EXPECT_TRUE(game->isVisible());
    EXPECT_EQ(m1::CurQuestion, 7);
    EXPECT_EQ(m1::CurPlayer, 3);
    EXPECT_EQ(m1::GameRules, (Rules{1, 2, 10, 0}));
    EXPECT_EQ(Helps(), (std::vector<int32_t>{0, 6, 6, 6}));
}

// The pressed mode stands out plainly from the three others, whichever it is, in the style the
// game runs with, and every caption stays easy to read. (A faint grey, the style's own checked
// face, is some 45 RGB steps and a contrast of 1.27 from the others.)
TEST_F(Form2Test, PressedModeIsPlainlyMarked) {
    Open();
    for (int pressed : {0, 3}) {
        SCOPED_TRACE(pressed);
        Mode(pressed)->click();
        std::array<Face, 4> faces{};
        for (int i = 0; i < 4; ++i) {
            faces[i] = FaceOf(Mode(i));
            EXPECT_GE(ContrastRatio(faces[i].caption, faces[i].face), 4.5) << "caption of " << i;
        }
        const int firstUnpressed = pressed == 0 ? 1 : 0;
        for (int i = 0; i < 4; ++i) {
            if (i == pressed) {
                continue;
            }
            SCOPED_TRACE(i);
            EXPECT_LT(Distance(faces[i].face, faces[firstUnpressed].face), 8)
                << "the unpressed ones look alike";
            EXPECT_GE(Distance(faces[i].face, faces[pressed].face), 80)
                << std::hex << "pressed face " << faces[pressed].face << ", unpressed "
                << faces[i].face;
            EXPECT_GE(ContrastRatio(faces[i].face, faces[pressed].face), 1.6);
        }
        EXPECT_TRUE(Mode(pressed)->isChecked());
    }
}

// Hot Seat is chosen at first and plays as ever; «TCP/IP сервер» can be chosen and then shows
// the address for the phones, read-only, and a «?» that explains joining; the client end stays
// disabled. Closing the window keeps the choice for the game it starts.
TEST_F(Form2Test, ServerGameTypeShowsTheAddressForPhones) {
    Open();
    EXPECT_EQ(Control<QRadioButton>("Option1(0)")->text(), "Hot Seat (по очереди)");
    EXPECT_EQ(Control<QRadioButton>("Option1(1)")->text(), "TCP/IP сервер");
    EXPECT_EQ(Control<QRadioButton>("Option1(2)")->text(), "TCP/IP клиент");
    EXPECT_TRUE(Control<QRadioButton>("Option1(0)")->isChecked());
    EXPECT_FALSE(Control<QLineEdit>("Text1")->isEnabled());
    EXPECT_EQ(Control<QLineEdit>("Text1")->text(), "");
    EXPECT_EQ(Control<QLabel>("Label1")->text(), "");
    EXPECT_FALSE(Control<QPushButton>("Command1")->isEnabled());
    auto* client = Control<QRadioButton>("Option1(2)");
    EXPECT_FALSE(client->isEnabled());
    client->click();  // a click on a disabled button does nothing
    EXPECT_FALSE(client->isChecked());

    Control<QRadioButton>("Option1(1)")->click();
    EXPECT_TRUE(Control<QRadioButton>("Option1(1)")->isChecked());
    EXPECT_EQ(Control<QLabel>("Label1")->text(), "Адрес для телефонов:");
    auto* address = Control<QLineEdit>("Text1");
    EXPECT_TRUE(address->isEnabled());
    EXPECT_TRUE(address->isReadOnly());
    EXPECT_TRUE(address->text().startsWith("http://")) << address->text().toStdString();
    EXPECT_TRUE(address->text().endsWith(":47650/")) << address->text().toStdString();
    Control<QPushButton>("Command1")->click();
    QWidget* panel = platform::forms::Find("frmDlg");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->findChild<QLabel*>("Label1")->text(), "TCP/IP сервер");
    EXPECT_TRUE(panel->findChild<QLabel*>("Label2")->text().contains("код"));

    platform::forms::Unload(form_);
    EXPECT_EQ(screens::ChosenGameType(), screens::GameType::PhoneServer);
    Open();
    EXPECT_TRUE(Control<QRadioButton>("Option1(0)")->isChecked()) << "every showing: Hot Seat";
    platform::forms::Unload(form_);
    EXPECT_EQ(screens::ChosenGameType(), screens::GameType::HotSeat);
}

// The two "?" buttons show help texts 101 and 102 in the one message panel; after both, one
// panel shows the second, and the rules window stays open and usable.
TEST_F(Form2Test, HelpButtonsShowTheirTextsInOnePanel) {
    Open();
    const auto panels = [] {
        std::vector<QWidget*> found;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == "frmDlg" && window->isVisible()) {
                found.push_back(window);
            }
        }
        return found;
    };
    const auto text = [](QWidget* panel, const char* label) {
        auto* control = panel->findChild<QLabel*>(label);
        return control ? control->text() : QStringLiteral("(no %1)").arg(label);
    };
    // The panel shows line breaks as the label's own.
    const auto asShown = [](QString shown) { return shown.replace("\r\n", "\n"); };
    const QString rulesHelp = asShown(platform::LoadResString(101));
    const QString removalsHelp = asShown(platform::LoadResString(102));
    ASSERT_TRUE(rulesHelp.startsWith("Классик - за правильный легкий ответ"));
    ASSERT_TRUE(rulesHelp.contains("\n\nАзарт - "));
    ASSERT_TRUE(removalsHelp.startsWith("Кнопка УБРАТЬ НЕВЕРНЫЙ"));

    Control<QPushButton>("Command4")->click();
    ASSERT_EQ(panels().size(), 1u);
    EXPECT_EQ(text(panels()[0], "Label1"), "Правила игры");
    EXPECT_EQ(text(panels()[0], "Label2"), rulesHelp);

    Control<QPushButton>("Command3")->click();
    ASSERT_EQ(panels().size(), 1u);
    EXPECT_EQ(text(panels()[0], "Label1"), "Неверные");
    EXPECT_EQ(text(panels()[0], "Label2"), removalsHelp);

    EXPECT_EQ(platform::forms::Find("Form2"), form_);
    Mode(2)->click();
    Next();
    EXPECT_EQ(m1::GameRules, (Rules{0, 0, 0, 0}));
    // The panel belongs to no window: it stays when the rules screen has closed.
    EXPECT_EQ(panels().size(), 1u);
}

// The window is a fixed tool window of the designed size with its caption, frames and places.
TEST_F(Form2Test, WindowIsAFixedToolWindow) {
    Open();
    EXPECT_EQ(form_->windowTitle(), "Правила игры");
    EXPECT_EQ(form_->size(), QSize(416, 295));
    EXPECT_EQ(form_->minimumSize(), form_->maximumSize());
    EXPECT_EQ(form_->windowType(), Qt::Tool);
    EXPECT_FALSE(form_->windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form_->windowFlags() & Qt::WindowCloseButtonHint);
    // Places inside a frame count from the frame's corner.
    EXPECT_EQ(Control<QScrollBar>("HScroll1")->parentWidget()->objectName(), "Frame3");
    EXPECT_EQ(Control<QScrollBar>("HScroll1")->geometry(), QRect(16, 56, 153, 17));
    EXPECT_EQ(Mode(3)->parentWidget()->objectName(), "Frame2");
    EXPECT_EQ(Mode(3)->geometry(), QRect(16, 144, 169, 33));
    EXPECT_EQ(Control<QPushButton>("Command2")->geometry(), QRect(264, 248, 89, 25));
}

}  // namespace
