// Work put off until a window's first frame: it runs once, after the window has painted, and
// also when the window goes before it ever painted; the program's first window is shown that
// way and brought forward afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QWidget>

#include "platform/FirstFrame.h"
#include "platform/FormRegistry.h"
#include "tests/support/TestSeams.h"

namespace {

// A window that counts its paint events.
class PaintCountingForm : public platform::Form {
  public:
    PaintCountingForm() : Form(QStringLiteral("PaintCountingForm")) { resize(120, 80); }
    int paints = 0;

  protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};
BRIVLO_REGISTER_FORM(PaintCountingForm);

// Processes events until done() holds, for at most five seconds.
bool ProcessEventsUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done();
}

class FirstFrameTest : public ::testing::Test {
  protected:
    void TearDown() override { testsupport::CloseAllWindows(); }
};

// The work waits for the first paint and runs once, after it; later frames do not run it again.
TEST_F(FirstFrameTest, WorkRunsOnceAfterTheFirstPaint) {
    auto* window = new PaintCountingForm;
    int runs = 0;
    int paintsBeforeRun = -1;
    platform::AfterFirstFrame(window, [&] {
        ++runs;
        paintsBeforeRun = window->paints;
    });
    QApplication::processEvents();
    EXPECT_EQ(runs, 0) << "nothing is drawn before the window is shown";

    window->show();
    ASSERT_TRUE(ProcessEventsUntil([&] { return runs > 0; }));
    EXPECT_GE(paintsBeforeRun, 1);
    window->repaint();
    QApplication::processEvents();
    EXPECT_EQ(runs, 1);
    window->close();
}

// A window minimised before it drew (as a window manager may start it) draws nothing until it
// is restored; the work runs all the same.
TEST_F(FirstFrameTest, WorkRunsWhenTheWindowIsMinimisedUndrawn) {
    auto* window = new PaintCountingForm;
    int runs = 0;
    platform::AfterFirstFrame(window, [&] { ++runs; });
    window->setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(ProcessEventsUntil([&] { return runs == 1; }));
    EXPECT_EQ(window->paints, 0);
    delete window;
    QApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

// A window that goes before it was ever drawn still lets the work run.
TEST_F(FirstFrameTest, WorkRunsWhenTheWindowGoesUndrawn) {
    auto* window = new QWidget;
    int runs = 0;
    platform::AfterFirstFrame(window, [&] { ++runs; });
    delete window;
    EXPECT_TRUE(ProcessEventsUntil([&] { return runs == 1; }));
}

// The first window of the program is shown at once; the work follows its first frame, and by
// then the window is the active one.
TEST_F(FirstFrameTest, ShowFirstShowsTheWindowThenRunsTheWork) {
    int runs = 0;
    bool paintedWhenRun = false;
    PaintCountingForm* window = nullptr;
    window = static_cast<PaintCountingForm*>(
        platform::forms::ShowFirst(QStringLiteral("PaintCountingForm"), [&] {
            ++runs;
            paintedWhenRun = window != nullptr && window->paints > 0;
        }));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(runs, 0);
    ASSERT_TRUE(ProcessEventsUntil([&] { return runs == 1; }));
    EXPECT_TRUE(paintedWhenRun) << "the work ran before the window's first frame";
    EXPECT_TRUE(ProcessEventsUntil([&] { return window->isActiveWindow(); }));
}

}  // namespace
