#include "WindowDrag.h"

#include <QWindow>

namespace platform {
namespace {

// Follows the mouse while the button that started the drag is down, then removes itself.
class ManualDrag final : public QObject {
  public:
    ManualDrag(QWidget* pressed, QPointF pressGlobal)
        : QObject(pressed),
          window_(pressed->window()),
          offset_(pressGlobal.toPoint() - window_->pos()) {
        pressed->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseMove) {
            const auto* move = static_cast<QMouseEvent*>(event);
            window_->move(move->globalPosition().toPoint() - offset_);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            deleteLater();
        }
        return false;
    }

  private:
    QWidget* window_;
    QPoint offset_;
};

}  // namespace

void DragWindow(QWidget* pressed, const QMouseEvent& press) {
    QWidget* window = pressed->window();
    if (window->windowHandle() && window->windowHandle()->startSystemMove()) {
        return;
    }
    new ManualDrag(pressed, press.globalPosition());
}

}  // namespace platform
