// The game on a screen of device pixel ratio 2 (this program runs with QT_SCALE_FACTOR=2): the
// pictures drawn at twice the pixels are loaded and painted pixel for pixel, at the 1x size;
// the icon comes at all its sizes; the hand's hotspot stays on the fingertip.
#include <QDirIterator>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include "controls/HandCursor.h"
#include "controls/KhsfButt.h"
#include "platform/FormRegistry.h"
#include "platform/Pictures.h"
#include "platform/Resources.h"
#include "screens/frmBrivlo.h"
#include "screens/frmLogo.h"
#include "tests/common/TempFolder.h"
#include "tests/screens/GameScreenFixture.h"

namespace {

QImage Rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

// The part of a widget's picture at a logical rectangle, at the widget's device pixels.
QImage GrabbedPixels(QWidget* widget, const QRect& logical) {
    const QImage shot = widget->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    return Rgb(shot.copy(QRect(logical.topLeft() * ratio, logical.size() * ratio)));
}

// What the tests below hold for: a screen of device pixel ratio 2.
TEST(HiDpiTest, RunsAtRatioTwo) {
    ASSERT_EQ(qGuiApp->devicePixelRatio(), 2.0) << "the test needs QT_SCALE_FACTOR=2";
}

TEST(HiDpiTest, TwicePicturePathGoesBeforeTheExtension) {
    const struct {
        const char* path;
        const char* twice;
    } cases[] = {
        {":/bitmaps/200.png", ":/bitmaps/200@2x.png"},
        {"/games/brivlo.v2/pictures/a.b.png", "/games/brivlo.v2/pictures/a.b@2x.png"},
        {"/games/brivlo.v2/picture", "/games/brivlo.v2/picture@2x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::TwicePicturePath(QString::fromUtf8(c.path)), QString::fromUtf8(c.twice))
            << c.path;
    }
}

// Above a ratio of 1 the @2x file, where there is one; at 1 and without one the file named.
TEST(HiDpiTest, PicturePathForChoosesByRatio) {
    const struct {
        const char* path;
        qreal ratio;
        const char* chosen;
    } cases[] = {
        {":/bitmaps/200.png", 1.0, ":/bitmaps/200.png"},
        {":/bitmaps/200.png", 1.25, ":/bitmaps/200@2x.png"},
        {":/bitmaps/200.png", 2.0, ":/bitmaps/200@2x.png"},
        {":/bitmaps/200.png", 3.0, ":/bitmaps/200@2x.png"},
        {":/icons/brivlo-16.png", 2.0, ":/icons/brivlo-16.png"},  // no @2x
        {":/bitmaps/999.png", 2.0, ":/bitmaps/999.png"},          // neither
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::PicturePathFor(QString::fromUtf8(c.path), c.ratio),
                  QString::fromUtf8(c.chosen))
            << c.path << " at " << c.ratio;
    }
}

// From files: the @2x marked with ratio 2; the 1x when the @2x is missing or does not load.
TEST(HiDpiTest, LoadPictureFallsBackToTheOneTimesFile) {
    testsupport::TempFolder folder;
    QImage one(10, 6, QImage::Format_RGB32);
    one.fill(Qt::red);
    QImage two(20, 12, QImage::Format_RGB32);
    two.fill(Qt::blue);
    ASSERT_TRUE(one.save(QString::fromStdString(folder / "good.png")));
    ASSERT_TRUE(two.save(QString::fromStdString(folder / "good@2x.png")));
    ASSERT_TRUE(one.save(QString::fromStdString(folder / "alone.png")));
    ASSERT_TRUE(one.save(QString::fromStdString(folder / "broken.png")));
    folder.Write("broken@2x.png", "not a picture");

    const struct {
        const char* name;
        qreal ratio;
        qreal loadedRatio;
        QColor colour;
    } cases[] = {
        {"good.png", 2.0, 2.0, Qt::blue},
        {"good.png", 1.0, 1.0, Qt::red},
        {"alone.png", 2.0, 1.0, Qt::red},
        {"broken.png", 2.0, 1.0, Qt::red},
    };
    for (const auto& c : cases) {
        const QPixmap picture =
            platform::LoadPicture(QString::fromStdString(folder / c.name), c.ratio);
        ASSERT_FALSE(picture.isNull()) << c.name;
        EXPECT_EQ(picture.devicePixelRatio(), c.loadedRatio) << c.name << " at " << c.ratio;
        EXPECT_EQ(picture.deviceIndependentSize(), QSizeF(10, 6)) << c.name << " at " << c.ratio;
        EXPECT_EQ(picture.toImage().pixelColor(0, 0), c.colour) << c.name << " at " << c.ratio;
    }
}

// The game's loaders, at the program's ratio: the @2x pictures' own pixels, ratio 2, and the
// 1x pictures' size on the screen.
TEST(HiDpiTest, LoadersGiveTheTwiceDrawnPictures) {
    const struct {
        const char* what;
        QPixmap picture;
        const char* file;
    } cases[] = {
        {"LoadResPicture(200)", platform::LoadResPicture(200), ":/bitmaps/200"},
        {"frmDlg", platform::WindowPicture(QStringLiteral("frmDlg")), ":/pictures/frmDlg"},
        {"frmBrivlo", platform::WindowPicture(QStringLiteral("frmBrivlo")), ":/pictures/frmBrivlo"},
        {"logo", platform::WindowPicture(QStringLiteral("logo")), ":/pictures/logo"},
        {"the hand", platform::LoadPicture(QStringLiteral(":/cursors/hand.png")), ":/cursors/hand"},
    };
    for (const auto& c : cases) {
        const QString stem = QString::fromUtf8(c.file);
        const QImage oneTimes(stem + QStringLiteral(".png"));
        const QImage twice(stem + QStringLiteral("@2x.png"));
        ASSERT_FALSE(c.picture.isNull()) << c.what;
        EXPECT_EQ(c.picture.devicePixelRatio(), 2.0) << c.what;
        EXPECT_EQ(c.picture.deviceIndependentSize(), QSizeF(oneTimes.size())) << c.what;
        EXPECT_TRUE(Rgb(c.picture.toImage()) == Rgb(twice)) << c.what << ": not the @2x pixels";
    }
}

// Every picture of the program has its @2x of exactly twice its size, and every @2x its 1x.
// The icons come at sizes of their own instead.
TEST(HiDpiTest, EveryPictureHasItsTwiceDrawnOne) {
    int pictures = 0;
    QDirIterator files(QStringLiteral(":/"), {QStringLiteral("*.png")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (path.startsWith(QLatin1String(":/qt-project.org/")) ||
            path.startsWith(QLatin1String(":/icons/"))) {
            continue;
        }
        if (path.endsWith(QLatin1String("@2x.png"))) {
            const QString oneTimes = path.chopped(7) + QStringLiteral(".png");
            EXPECT_TRUE(QFile::exists(oneTimes)) << path.toStdString() << " has no 1x picture";
            continue;
        }
        ++pictures;
        const QImage oneTimes(path);
        const QImage twice(platform::TwicePicturePath(path));
        ASSERT_FALSE(oneTimes.isNull()) << path.toStdString();
        ASSERT_FALSE(twice.isNull()) << path.toStdString() << " has no @2x picture";
        EXPECT_EQ(twice.size(), oneTimes.size() * 2) << path.toStdString();
    }
    EXPECT_GE(pictures, 5) << "bitmaps/200, cursors/hand, pictures/frmDlg, frmBrivlo, logo";
}

// The icon at its six sizes, in the program and as the files the desktop's icons come from.
TEST(HiDpiTest, ProgramIconHasItsSixSizes) {
    const QList<QSize> sizes{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
    EXPECT_EQ(platform::ProgramIcon().availableSizes(), sizes);
    for (const QSize& size : sizes) {
        const QString name = QStringLiteral("brivlo-%1.png").arg(size.width());
        EXPECT_EQ(QImage(QStringLiteral(":/icons/") + name).size(), size) << name.toStdString();
        EXPECT_EQ(QImage(QStringLiteral(BRIVLO_SOURCE_DIR "/resources/icons/") + name).size(), size)
            << name.toStdString();
    }
}

// The 64-pixel hand, its hotspot given in its own pixels at the tip of the index finger.
TEST(HiDpiTest, HandCursorHasItsHotspotOnTheFingertip) {
    const QCursor hand = HandCursor();
    ASSERT_EQ(hand.shape(), Qt::BitmapCursor);
    EXPECT_EQ(hand.pixmap().size(), QSize(64, 64));
    EXPECT_EQ(hand.pixmap().devicePixelRatio(), 2.0);
    ASSERT_EQ(hand.hotSpot(), QPoint(24, 2));
    const QImage picture = hand.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(picture.pixel(24, 2), qRgba(0, 0, 0, 255)) << "the outline of the fingertip";
    EXPECT_EQ(qAlpha(picture.pixel(24, 1)), 0) << "nothing above the fingertip";
}

// An answer button paints its face at the button's size, the @2x pixels one for one.
TEST(HiDpiTest, AnswerButtonPaintsItsFaceSharp) {
    KhsfButt button;
    button.setPicture(platform::LoadResPicture(200));
    button.resize(200, 32);
    EXPECT_TRUE(GrabbedPixels(&button, QRect(0, 0, 200, 32)) ==
                Rgb(QImage(QStringLiteral(":/bitmaps/200@2x.png"))));
}

class HiDpiWindowsTest : public gamescreen::GameFolderTest {};

// The title screen's logo and the game screen's background are the @2x pixels on the window,
// which has its 1x size in logical pixels and twice that in the screen's.
TEST_F(HiDpiWindowsTest, WindowsPaintTheirPicturesSharp) {
    auto* title = static_cast<frmLogo*>(platform::forms::Show(QStringLiteral("frmLogo")));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->size(), QSize(540, 388));
    EXPECT_EQ(title->grab().size(), QSize(1080, 776));
    EXPECT_TRUE(GrabbedPixels(title->Image1, QRect(0, 0, 106, 94)) ==
                Rgb(QImage(QStringLiteral(":/pictures/logo@2x.png"))));
    platform::forms::Unload(title);

    StartGame({"Аня", "Боря"});
    auto* game = static_cast<frmBrivlo*>(platform::forms::Load(QStringLiteral("frmBrivlo")));
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->grab().size(), QSize(1024, 766));
    // The emblem below the scoreboard, where no control lies over the background.
    const QRect emblem(410, 222, 60, 60);
    const QImage background(QStringLiteral(":/pictures/frmBrivlo@2x.png"));
    EXPECT_TRUE(GrabbedPixels(game, emblem) ==
                Rgb(background.copy(QRect(emblem.topLeft() * 2, emblem.size() * 2))));
    EXPECT_EQ(game->windowIcon().availableSizes().size(), 6);
}

}  // namespace
