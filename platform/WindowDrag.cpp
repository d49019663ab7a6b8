#include "WindowDrag.h"

#include <QApplication>
#include <QPointer>
#include <QWindow>

namespace platform {
namespace {

// Watches the pressed widget from the press until the release; the widget gets every move of
// the mouse while the button is held, as the implicit grab sends them there.
class PendingDrag final : public QObject {
  public:
    PendingDrag(QWidget* pressed, QPoint pressGlobal)
        : QObject(pressed),
          window_(pressed->window()),
          pressGlobal_(pressGlobal),
          offset_(pressGlobal - window_->pos()) {
        pressed->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            deleteLater();
            return false;
        }
        if (event->type() != QEvent::MouseMove) {
            return false;
        }
        const auto* move = static_cast<QMouseEvent*>(event);
        if (!(move->buttons() & Qt::LeftButton)) {
            deleteLater();  // the release went elsewhere
            return false;
        }
        const QPoint at = move->globalPosition().toPoint();
        if (!byHand_) {
            if ((at - pressGlobal_).manhattanLength() < QApplication::startDragDistance()) {
                return false;
            }
            QWindow* handle = window_->windowHandle();
            if (handle && handle->startSystemMove()) {
                // The window manager has the pointer until the release, which this widget
                // may never see.
                deleteLater();
                return true;
            }
            byHand_ = true;
        }
        window_->move(at - offset_);
        return true;
    }

  private:
    QWidget* window_;
    QPoint pressGlobal_;
    QPoint offset_;
    bool byHand_ = false;
};

}  // namespace

void DragWindow(QWidget* pressed, const QMouseEvent& press) {
    // There is one mouse: a new press ends whatever an earlier one left behind.
    static QPointer<PendingDrag> pending;
    delete pending.data();
    pending = new PendingDrag(pressed, press.globalPosition().toPoint());
}

}  // namespace platform
