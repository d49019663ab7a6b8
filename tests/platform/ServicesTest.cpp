#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QKeyEvent>
#include <QPalette>
#include <QTemporaryDir>

#include "platform/Colors.h"
#include "platform/CommandButton.h"
#include "platform/Fonts.h"
#include "platform/Resources.h"
#include "platform/StartProgram.h"
#include "platform/Twips.h"

namespace {

// Twips become pixels at 15 to one, to the nearest pixel, the same way on both sides of 0.
TEST(TwipsTest, ToNearestPixel) {
    const struct {
        int twips;
        int pixels;
    } cases[] = {{0, 0},   {7, 0},    {8, 1},     {22, 1},  {23, 2},     {100, 7},
                 {142, 9}, {-52, -3}, {-105, -7}, {-8, -1}, {6600, 440}, {5625, 375}};
    for (const auto& c : cases) {
        EXPECT_EQ(platform::Px(c.twips), c.pixels) << c.twips;
    }
    EXPECT_EQ(platform::TwipsRect(60, 90, 6495, 240), QRect(4, 6, 433, 16));
    EXPECT_EQ(platform::TwipsSize(3000, 480), QSize(200, 32));
}

// &H00BBGGRR& keeps its bytes in that order; &H800000nn& is the system colour nn.
TEST(ColorsTest, PlainAndSystemColours) {
    EXPECT_EQ(platform::ColorOf(0x0080FFFFu), QColor(255, 255, 128));
    EXPECT_EQ(platform::ColorOf(0x000000FFu), QColor(255, 0, 0));
    EXPECT_EQ(platform::ColorOf(0x00FF0000u), QColor(0, 0, 255));
    EXPECT_EQ(platform::ColorOf(0x00FFFFFFu), QColor(255, 255, 255));
    const QPalette p = QApplication::palette();
    EXPECT_EQ(platform::ColorOf(0x80000008u), p.color(QPalette::WindowText));
    EXPECT_EQ(platform::ColorOf(0x8000000Eu), p.color(QPalette::HighlightedText));
    EXPECT_EQ(platform::ColorOf(0x8000000Fu), p.color(QPalette::Button));
    EXPECT_EQ(platform::ColorOf(0x80000012u), p.color(QPalette::ButtonText));
}

// The help texts, the pictures and the revision are carried inside the program.
TEST(ResourcesTest, StringsPicturesAndRevision) {
    EXPECT_EQ(
        platform::LoadResString(101),
        "Классик - за правильный легкий ответ дается 1 очко, за средний - два, за сложный - "
        "три\r\n\r\n"
        "Азарт - также, как и классик, но при неправильном ответе все очки сгорают\r\n\r\n"
        "Тактик - за любой ответ дается 0 очков, выигрывает тот, кто правильно ответит на 15й "
        "вопрос\r\n\r\n"
        "Мастер сложных - как классик, но за сложный ответ дается 10 очков\r\n\r\n"
        "При равенстве очков выигрывает тот, кто ответил на максимально последний вопрос");
    EXPECT_EQ(platform::LoadResString(102),
              "Кнопка УБРАТЬ НЕВЕРНЫЙ убирает один заведомо неправильный вариант. Причем, этот "
              "вариант может быть уже убран предыдущим нажатием.");
    EXPECT_EQ(platform::ProgramRevision(), 2);
    EXPECT_EQ(platform::LoadResPicture(200).size(), QSize(200, 32));
    EXPECT_EQ(platform::WindowPicture("frmDlg").size(), QSize(440, 375));
    EXPECT_TRUE(platform::LoadResPicture(999).isNull());
}

// A design font asked for by the one family of it that this machine has, so that Qt finds the
// face without a fallback search: the family the font names is the one drawn, at the size and
// weight designed. The machines the game is built on have DejaVu and Liberation (see
// scripts/setup.sh), which stand in for each design family.
TEST(FontsTest, InstalledDesignFontNamesOneInstalledFamily) {
    const struct {
        const char* family;
        qreal points;
        bool bold;
    } cases[] = {{"Verdana", 60, true},
                 {"Verdana", 9, false},
                 {"MS Sans Serif", 8.25, false},
                 {"Courier New", 8.25, false},
                 {"DejaVu Sans", 12, true}};
    for (const auto& c : cases) {
        const QFont font = platform::InstalledDesignFont(c.family, c.points, c.bold);
        ASSERT_EQ(font.families().size(), 1) << c.family;
        EXPECT_EQ(QFontInfo(font).family(), font.families().front()) << c.family;
        EXPECT_EQ(font.pointSizeF(), c.points) << c.family;
        EXPECT_EQ(font.bold(), c.bold) << c.family;
        EXPECT_EQ(QFontInfo(font).family(),
                  QFontInfo(platform::DesignFont(c.family, c.points, c.bold)).family())
            << c.family << ": the same face as the design font";
    }
}

// Enter presses the command button that has the focus, as Space does; held down it presses
// once, and an option button drawn as a push button is not chosen by it.
TEST(CommandButtonTest, EnterPressesTheFocusedButton) {
    const struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
        bool checkable;
        int clicks;
    } cases[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier, false, false, 1},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, false, false, 1},
        {"Enter held down", Qt::Key_Return, Qt::NoModifier, true, false, 0},
        {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, false, false, 0},
        {"Enter on an option button", Qt::Key_Return, Qt::NoModifier, false, true, 0},
        {"a letter", Qt::Key_A, Qt::NoModifier, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::CommandButton button(QStringLiteral("Далее"), nullptr);
        button.setCheckable(c.checkable);
        int clicks = 0;
        QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QString(), c.autoRepeat);
        QApplication::sendEvent(&button, &press);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_FALSE(button.isChecked());
    }
}

// A program that is not there, or a file beside that cannot run, is reported, not a crash.
TEST(StartProgramTest, MissingOrNotRunnableGivesFalse) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    QFile plain(folder.filePath("_end_plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("not a program");
    plain.close();
    EXPECT_FALSE(platform::StartProgramBeside("_end_missing_here"));
    EXPECT_FALSE(platform::StartProgramBeside("_end_plain"));
    QDir::setCurrent(before);
}

}  // namespace
