// Players' names as the game shows them: the same way in the question area, on the scoreboard,
// in the answer box and on the victory panel, and each one isolated, so that no name written
// right to left, or holding marks that turn the writing direction, moves the text around it.
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>

#include "engine/NameField.h"
#include "engine/m1.h"
#include "platform/FormRegistry.h"
#include "screens/IsolatedName.h"
#include "screens/ShowDlg.h"
#include "screens/frmBrivlo.h"
#include "screens/frmDlg.h"
#include "tests/screens/GameScreenFixture.h"
#include "tests/support/TestSeams.h"

namespace {

using gamescreen::TierQuestion;
using screens::IsolatedName;
using testsupport::MessageBoxes;

const std::string kOverride = "\u202E";  // RIGHT-TO-LEFT OVERRIDE
const std::string kPopIsolate = "\u2069";
const std::string kRightToLeftEmbedding = "\u202B";

QString Shown(const std::string& name) {
    return IsolatedName(QString::fromStdString(name));
}

// The smallest rectangle that holds every pixel where the two pictures differ; empty when
// they are the same.
QRect Difference(const QImage& a, const QImage& b) {
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(left.size(), right.size());
    QRect differs;
    for (int y = 0; y < std::min(left.height(), right.height()); ++y) {
        for (int x = 0; x < std::min(left.width(), right.width()); ++x) {
            if (left.pixel(x, y) != right.pixel(x, y)) {
                differs |= QRect(x, y, 1, 1);
            }
        }
    }
    return differs;
}

class ShownNamesTest : public gamescreen::GameFolderTest {
  protected:
    frmBrivlo* OpenGame(const std::vector<std::string>& names) {
        StartGame(names);
        return static_cast<frmBrivlo*>(platform::forms::Load(QStringLiteral("frmBrivlo")));
    }

    // A question for player slot, number 1 unless said otherwise.
    static void Ask(frmBrivlo* form, int slot, int number = 1) {
        form->HandleReply(QStringLiteral("%vopr%|%1|Где стоит Пизанская башня?|Пиза|Рим|Милан|"
                                         "Турин|1|%2|3")
                              .arg(slot)
                              .arg(number)
                              .toStdString());
    }

    // What the window shows where the label is (its picture behind included).
    static QImage Shot(QWidget* window, const QWidget* label, int width = 0) {
        QRect place = label->geometry();
        if (width > 0) {
            place.setWidth(width);
        }
        return window->grab(place).toImage();
    }
};

// A name in the answer box reads as on the scoreboard and in the question area: exactly as
// typed, "|" included, and isolated the same way in all three.
TEST_F(ShownNamesTest, OneNameShowsOneWayEverywhere) {
    const std::vector<std::string> names{"Аня", "Гл|еб", kOverride + "Зло|дей", "50%"};
    frmBrivlo* form = OpenGame(names);
    for (size_t next = 1; next < names.size(); ++next) {
        SCOPED_TRACE(next);
        testsupport::ClearMessageBoxes();
        gamescreen::Click(form->cmd[next == 2 ? 1 : 2]);  // a wrong answer once, else right ones
        ASSERT_EQ(MessageBoxes().size(), 1u);
        const QString name = Shown(names[next]);
        EXPECT_TRUE(MessageBoxes()[0].text.endsWith(" отвечает " + name))
            << MessageBoxes()[0].text.toStdString();
        EXPECT_TRUE(form->Label5->text().startsWith("Вопрос для " + name + "\r\n"));
        EXPECT_TRUE(
            form->Label3->text().contains(QStringLiteral("*%1.").arg(next + 1) + name + " "))
            << form->Label3->text().toStdString();
    }
}

// A name that overrides the writing direction, or closes more than it opened, leaves the
// question area as with a plain name: only the line that names the player differs.
TEST_F(ShownNamesTest, QuestionAreaKeepsItsTextWhateverTheName) {
    std::string deepNesting;
    for (int i = 0; i < 150; ++i) {
        deepNesting += kRightToLeftEmbedding;
    }
    const std::vector<std::string> names{"Злоумышленник", kOverride + "Злоумышленник",
                                         kPopIsolate + kOverride + "Злоумышленник", "שרה",
                                         deepNesting + "محمد"};
    frmBrivlo* form = OpenGame(names);
    const int firstLine = form->Label5->fontMetrics().lineSpacing();

    Ask(form, 1);
    const QImage plain = Shot(form, form->Label5);
    Ask(form, 1, 7);
    ASSERT_GT(Difference(plain, Shot(form, form->Label5)).top(), firstLine)
        << "the question number is drawn below the first line";
    for (int slot = 2; slot <= static_cast<int>(names.size()); ++slot) {
        SCOPED_TRACE(slot);
        Ask(form, slot);
        EXPECT_EQ(form->Label5->text().toStdString(),
                  ("Вопрос для " + Shown(names[slot - 1]) +
                   "\r\n\r\nВопрос #1\r\n\r\nГде стоит Пизанская башня?")
                      .toStdString());
        const QRect differs = Difference(plain, Shot(form, form->Label5));
        EXPECT_LT(differs.bottom(), firstLine) << "differs down to " << differs.bottom();
    }
}

// On the scoreboard every line reads number, name, score from left to right, whichever way
// the name is written, and a name that overrides the direction turns nothing but itself.
TEST_F(ShownNamesTest, ScoreboardLinesKeepTheirOrderWhateverTheNames) {
    const std::vector<std::string> names{kOverride + "Зло", "Аня",      "שרה",
                                         "محمد 12",         "Anna שרה", "Эмма"};
    frmBrivlo* form = OpenGame(names);
    Ask(form, 2);
    QString expected;
    for (size_t i = 0; i < names.size(); ++i) {
        expected += (i == 1 ? "*" : "") + QString::number(i + 1) + "." + Shown(names[i]) + " 0\r\n";
    }
    EXPECT_EQ(form->Label3->text().toStdString(), expected.toStdString());

    // Only the digits of the score change between these two pictures: they must stand right
    // of the number and the name.
    const int boardWidth = 500 - form->Label3->x();
    const QFontMetrics metrics = form->Label3->fontMetrics();
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(i + 1);
        m1::Players[i + 1].Score = 10;
        Ask(form, 2);
        const QImage ten = Shot(form, form->Label3, boardWidth);
        m1::Players[i + 1].Score = 99;
        Ask(form, 2);
        const QRect score = Difference(ten, Shot(form, form->Label3, boardWidth));
        m1::Players[i + 1].Score = 0;
        const QString head = (i == 1 ? "*" : "") + QString::number(i + 1) + "." + Shown(names[i]);
        ASSERT_FALSE(score.isEmpty());
        EXPECT_GE(score.left(), metrics.horizontalAdvance(head));
    }

    // The override turns its own name around, and no other line.
    Ask(form, 2);
    const QImage overridden = Shot(form, form->Label3, boardWidth);
    m1::Players[1].Name = "Зло";
    Ask(form, 2);
    const QRect differs = Difference(overridden, Shot(form, form->Label3, boardWidth));
    ASSERT_FALSE(differs.isEmpty()) << "the overridden name reads the other way";
    EXPECT_LT(differs.bottom(), metrics.lineSpacing()) << "differs down to " << differs.bottom();
}

// The victory panel names the winner as typed and isolated; the text after the name stays
// after it, whatever the name holds.
TEST_F(ShownNamesTest, VictoryPanelKeepsItsTextWhateverTheName) {
    frmBrivlo* form = OpenGame({"Аня", "Боря"});
    const std::vector<std::string> names{"Гл|еб", kOverride + "Зло",
                                         kPopIsolate + kOverride + "Зло", "שרה", "محمد 12"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        QImage shots[2];
        for (int score : {20, 99}) {
            form->HandleReply("%win%|" + m1::NameToField(name) + "|" + std::to_string(score));
            ASSERT_TRUE(TheDlg());
            EXPECT_EQ(TheDlg()->Label2->text(), "Победил игрок '" + Shown(name) +
                                                    "' c результатом " + QString::number(score));
            shots[score == 99] = Shot(TheDlg(), TheDlg()->Label2);
        }
        const QRect score = Difference(shots[0], shots[1]);
        ASSERT_FALSE(score.isEmpty());
        EXPECT_GE(score.left(), TheDlg()->Label2->fontMetrics().horizontalAdvance(
                                    "Победил игрок '" + Shown(name) + "' c результатом "))
            << "the score stands inside the text";
    }
    TheDlg()->unloaddlg();
}

// An emoji in a name is drawn from the colour emoji font that the package recommends (and the
// tests' set-up installs), not as a box in the text's colour: the scoreboard's yellow line
// holds the other colours of the party popper.
TEST_F(ShownNamesTest, EmojiInNamesAreDrawnInColour) {
    ASSERT_TRUE(QFontDatabase::hasFamily(QStringLiteral("Noto Color Emoji")))
        << "fonts-noto-color-emoji is not installed (scripts/setup.sh test installs it)";
    frmBrivlo* form = OpenGame({"Эмма \xF0\x9F\x8E\x89", "Аня"});
    Ask(form, 2);
    const QImage board = Shot(form, form->Label3, 500 - form->Label3->x());
    // Bright, strongly coloured pixels of any hue but the text's yellow.
    int coloured = 0;
    for (int y = 0; y < board.height(); ++y) {
        for (int x = 0; x < board.width(); ++x) {
            const QColor c = board.pixelColor(x, y);
            const int hue = c.hsvHue();
            coloured += c.value() > 120 && c.hsvSaturation() > 100 && (hue < 35 || hue > 85);
        }
    }
    EXPECT_GT(coloured, 10);
}

}  // namespace
