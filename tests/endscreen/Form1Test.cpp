// The end screen's window, headless: real Qt mouse and key events, ticks called one by one.
// The real timer is cut off from the window, so no tick comes but the test's own. The tests run
// twice, at device pixel ratios 1 and 2: the window and the scroll are the same in logical
// pixels, with the credits drawn at twice the pixels at 2.
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <memory>

#include "endscreen/CreditsScroll.h"
#include "endscreen/Form1.h"
#include "endscreen/PictureBox.h"

using endscreen::CreditsScroll;
using endscreen::Form1;
using endscreen::PictureBox;

namespace {

constexpr int kStartTop = 480;

// A shown window with a spy on its end, and a spy on clicks that land on the picture.
struct ShownForm {
    ShownForm() : ended(&form, &Form1::ended), pictureClicks(form.Picture1, &PictureBox::Click) {
        // QTest's mouse and key events run the event loop, where the real timer would add
        // ticks of its own on a loaded machine; it stays running, but only ticks() tick.
        QObject::disconnect(form.Timer1, &QTimer::timeout, &form, &Form1::Timer1_Timer);
        form.show();
    }

    void ticks(int count) {
        for (int i = 0; i < count; ++i) {
            form.Timer1_Timer();
        }
    }

    // A click at a point of the window, found the way the platform finds it.
    void clickAt(QPoint windowPoint) {
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, Qt::NoModifier, windowPoint);
    }

    int pictureTop() const { return form.Picture1->y(); }

    Form1 form;
    QSignalSpy ended;
    QSignalSpy pictureClicks;
};

}  // namespace

class Form1Test : public QObject {
    Q_OBJECT
  private slots:
    void designState();
    void creditsPictureIsCompiledInAndTwoColour_data();
    void creditsPictureIsCompiledInAndTwoColour();
    void runsOutOnTick510WithoutInput();
    void clickBeforeFirstTickEndsWithoutMove();
    void clickStops_data();
    void clickStops();
    void secondClickChangesNothing();
    void characterKeysStop_data();
    void characterKeysStop();
};

// The window and its controls start as designed: borderless, black, centred, picture below.
void Form1Test::designState() {
    ShownForm shown;
    Form1& form = shown.form;
    QCOMPARE(form.objectName(), QString("Form1"));
    QCOMPARE(form.windowTitle(), QString("Form1"));
    QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(form.size(), QSize(640, 480));
    QCOMPARE(form.palette().color(QPalette::Window), QColor(Qt::black));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(std::abs(form.geometry().center().x() - screen.center().x()) <= 1, "not centred");
    QVERIFY2(std::abs(form.geometry().center().y() - screen.center().y()) <= 1, "not centred");

    QCOMPARE(form.Picture1->objectName(), QString("Picture1"));
    QCOMPARE(form.Picture1->geometry(), QRect(140, kStartTop, 378, 537));
    // At a ratio of 2 the picture drawn at twice the pixels, painting at the same size.
    QCOMPARE(form.Picture1->picture().deviceIndependentSize(), QSizeF(378, 537));
    QCOMPARE(form.Picture1->picture().devicePixelRatio(), form.devicePixelRatio());
    QCOMPARE(form.Timer1->interval(), 50);
    QVERIFY(form.Timer1->isActive());
    QCOMPARE(form.scroll().Stop(), CreditsScroll::kFalse);
}

void Form1Test::creditsPictureIsCompiledInAndTwoColour_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::newRow("1x") << ":/credits.png" << QSize(378, 537);
    QTest::newRow("2x") << ":/credits@2x.png" << QSize(756, 1074);
}

// The credits picture in the program is 378 x 537, and 756 x 1074 at twice the pixels, black and
// white only, both colours used.
void Form1Test::creditsPictureIsCompiledInAndTwoColour() {
    QFETCH(QString, file);
    QFETCH(QSize, size);
    const QImage picture(file);
    QVERIFY2(!picture.isNull(), "the credits picture is not in the program's resources");
    QCOMPARE(picture.size(), size);
    QCOMPARE(picture.colorCount(), 2);
    QCOMPARE(picture.color(0), qRgb(0, 0, 0));
    QCOMPARE(picture.color(1), qRgb(255, 255, 255));
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    int white = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb pixel = rgb.pixel(x, y) & 0xffffff;
            QVERIFY2(pixel == 0 || pixel == 0xffffff, "a pixel neither black nor white");
            white += pixel == 0xffffff ? 1 : 0;
        }
    }
    QVERIFY2(white > 0, "the picture is blank");
}

// With no input the stop is set on tick 509 at top -538, as the picture's last row has left the
// window; tick 510 stops the timer and unloads.
void Form1Test::runsOutOnTick510WithoutInput() {
    ShownForm shown;
    const int pictureHeight =
        static_cast<int>(shown.form.Picture1->picture().deviceIndependentSize().height());
    for (int tick = 1; tick <= 508; ++tick) {
        shown.form.Timer1_Timer();
        QCOMPARE(shown.pictureTop(), kStartTop - 2 * tick);
    }
    QCOMPARE(shown.pictureTop(), -536);
    QVERIFY2(shown.pictureTop() + pictureHeight > 0, "the last row is still in the window");
    QCOMPARE(shown.form.scroll().Stop(), CreditsScroll::kFalse);

    shown.ticks(1);
    QCOMPARE(shown.pictureTop(), -538);
    QVERIFY2(shown.pictureTop() + pictureHeight < 0, "the picture has left the window");
    QCOMPARE(shown.form.scroll().Stop(), CreditsScroll::kTrue);
    QCOMPARE(shown.ended.count(), 0);
    QVERIFY(shown.form.Timer1->isActive());
    QVERIFY(shown.form.isVisible());

    shown.ticks(1);
    QCOMPARE(shown.ended.count(), 1);
    QVERIFY(!shown.form.Timer1->isActive());
    QVERIFY(!shown.form.isVisible());
    QCOMPARE(shown.pictureTop(), -538);
}

// A click on the window before the first tick ends the program on that tick, nothing moved.
void Form1Test::clickBeforeFirstTickEndsWithoutMove() {
    ShownForm shown;
    shown.clickAt(QPoint(320, 240));
    QCOMPARE(shown.form.scroll().Stop(), CreditsScroll::kTrue);
    QCOMPARE(shown.ended.count(), 0);

    shown.ticks(1);
    QCOMPARE(shown.ended.count(), 1);
    QCOMPARE(shown.pictureTop(), kStartTop);
    QVERIFY(!shown.form.Timer1->isActive());
    QVERIFY(!shown.form.isVisible());
}

void Form1Test::clickStops_data() {
    QTest::addColumn<QPoint>("windowPoint");
    QTest::addColumn<int>("pictureClicks");
    // After 100 ticks the picture's top is at 280: it covers x 140..517 from y 280 down.
    QTest::newRow("on the picture") << QPoint(320, 400) << 1;
    QTest::newRow("on the window left of the picture") << QPoint(60, 400) << 0;
    QTest::newRow("on the window above the picture") << QPoint(320, 100) << 0;
}

// A click mid-scroll on the picture or on the window outside it ends on the next tick.
void Form1Test::clickStops() {
    QFETCH(QPoint, windowPoint);
    QFETCH(int, pictureClicks);
    ShownForm shown;
    shown.ticks(100);
    QCOMPARE(shown.pictureTop(), 280);

    shown.clickAt(windowPoint);
    QCOMPARE(shown.pictureClicks.count(), pictureClicks);
    QCOMPARE(shown.form.scroll().Stop(), CreditsScroll::kTrue);

    shown.ticks(1);
    QCOMPARE(shown.ended.count(), 1);
    QCOMPARE(shown.pictureTop(), 280);
}

// Clicking again after the stop request leaves it requested: the next tick still ends once.
void Form1Test::secondClickChangesNothing() {
    ShownForm shown;
    shown.ticks(100);
    shown.clickAt(QPoint(320, 400));
    shown.clickAt(QPoint(60, 400));
    QCOMPARE(shown.form.scroll().Stop(), CreditsScroll::kTrue);

    shown.ticks(1);
    QCOMPARE(shown.ended.count(), 1);
    QCOMPARE(shown.pictureTop(), 280);
}

void Form1Test::characterKeysStop_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");  // what the X11 platform puts in the key event
    QTest::addColumn<bool>("stops");
    QTest::newRow("letter") << int(Qt::Key_A) << QString("a") << true;
    QTest::newRow("Cyrillic letter") << 0x0417 /* З */ << QString("з") << true;
    QTest::newRow("digit") << int(Qt::Key_7) << QString("7") << true;
    QTest::newRow("space") << int(Qt::Key_Space) << QString(" ") << true;
    QTest::newRow("Enter") << int(Qt::Key_Return) << QString("\r") << true;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << QString("\x1b") << true;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << QString("\b") << true;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << QString("\t") << true;
    QTest::newRow("Ctrl+A") << int(Qt::Key_A) << QString("\x01") << true;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << QString("\x7f") << false;
    QTest::newRow("Left arrow") << int(Qt::Key_Left) << QString() << false;
    QTest::newRow("F1") << int(Qt::Key_F1) << QString() << false;
    QTest::newRow("Shift alone") << int(Qt::Key_Shift) << QString() << false;
}

// A key that types a character asks for the stop; Delete, arrow, function and modifier keys
// do not, whatever text X gives them.
void Form1Test::characterKeysStop() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(bool, stops);
    ShownForm shown;
    shown.ticks(10);
    QTest::sendKeyEvent(QTest::Click, &shown.form, Qt::Key(key), text, Qt::NoModifier);

    QCOMPARE(shown.form.scroll().Stop(), stops ? CreditsScroll::kTrue : CreditsScroll::kFalse);
    shown.ticks(1);
    QCOMPARE(shown.ended.count(), stops ? 1 : 0);
    QCOMPARE(shown.pictureTop(), stops ? kStartTop - 20 : kStartTop - 22);
}

QTEST_MAIN(Form1Test)
#include "Form1Test.moc"
