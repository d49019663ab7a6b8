// A click is a mouse press and a release over the same widget; the widgets of the game that
// raise Click keep one of these.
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
