#include "platform/FirstFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace platform {
namespace {

// A window draws a frame by sending itself and its children paint events and then handing the
// whole to the window system, all in one go: a timer started during its first paint event runs
// only after that hand-over.
class FirstFrameWatch final : public QObject {
  public:
    FirstFrameWatch(QWidget* window, std::function<void()> work)
        : QObject(window), work_(std::move(work)) {
        window->installEventFilter(this);
    }

    ~FirstFrameWatch() override { RunSoon(); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A window minimised before it drew (a window manager may map it so) paints nothing
        // until it is restored: the work does not wait for that.
        const bool minimised = event->type() == QEvent::WindowStateChange &&
                               static_cast<QWidget*>(watched)->isMinimized();
        if ((event->type() == QEvent::Paint || minimised) && watched == parent()) {
            watched->removeEventFilter(this);
            RunSoon();
            deleteLater();
        }
        return false;
    }

  private:
    void RunSoon() {
        if (work_) {
            QTimer::singleShot(0, QCoreApplication::instance(), std::move(work_));
            work_ = nullptr;
        }
    }

    std::function<void()> work_;
};

}  // namespace

void AfterFirstFrame(QWidget* window, std::function<void()> work) {
    if (!window) {
        work();
        return;
    }
    new FirstFrameWatch(window, std::move(work));
}

}  // namespace platform
