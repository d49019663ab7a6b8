#include "platform/WindowDrag.h"

#include <QApplication>
#include <QPointer>
#include <QWindow>

#include "platform/X11Connection.h"

namespace platform {
namespace {

// Asks the window manager to move the window as if its title bar had been pressed at the
// press point: from there on the window keeps that point under the pointer, however far the
// pointer has gone since. (Qt's own request names the pointer's place now, so the window would
// trail the pointer by the drag distance.) False where no window manager takes the request.
bool MoveByWindowManager(QWidget* window, QPoint pressGlobal) {
#ifdef BRIVLO_X11
    if (xcb_connection_t* connection = x11::Connection()) {
        if (!x11::WindowManagerSupports(connection, "_NET_WM_MOVERESIZE")) {
            return false;
        }
        const qreal scale = window->windowHandle() ? window->windowHandle()->devicePixelRatio() : 1;
        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = static_cast<xcb_window_t>(window->winId());
        request.type = x11::Atom(connection, "_NET_WM_MOVERESIZE");
        request.data.data32[0] = static_cast<uint32_t>(qRound(pressGlobal.x() * scale));
        request.data.data32[1] = static_cast<uint32_t>(qRound(pressGlobal.y() * scale));
        request.data.data32[2] = 8;  // _NET_WM_MOVERESIZE_MOVE
        request.data.data32[3] = XCB_BUTTON_INDEX_1;
        request.data.data32[4] = 1;  // asked for by a program
        // The pointer is the program's while the button is held; the window manager needs it.
        xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
        xcb_send_event(connection, 0, x11::Root(connection),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&request));
        xcb_flush(connection);
        return true;
    }
#endif
    // Elsewhere the platform's own system move stands in, from the pointer's place.
    (void)pressGlobal;
    QWindow* handle = window->windowHandle();
    return handle && handle->startSystemMove();
}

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
            if (MoveByWindowManager(window_, pressGlobal_)) {
                // The window manager has the pointer until the release, which this widget
                // never sees.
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
