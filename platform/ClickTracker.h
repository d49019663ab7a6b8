// A click is a mouse press and a release over the same widget; the widgets of the game that
// raise Click keep one of these. The second press of a double-click is no press here (Qt sends
// it as a double-click event, which those widgets take without passing it on as a press): a
// double-click is one Click, as on Windows, where the second half is a DblClick.
#pragma once

#include <QMouseEvent>
#include <QWidget>

namespace platform {

class ClickTracker {
  public:
    void Press() { pressed_ = true; }

    // True when this release over widget completes a click begun on it.
    bool Release(const QWidget& widget, const QMouseEvent& release) {
        const bool click = pressed_ && widget.rect().contains(release.position().toPoint());
        pressed_ = false;
        return click;
    }

  private:
    bool pressed_ = false;
};

}  // namespace platform
