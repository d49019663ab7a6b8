// A command button as on Windows: Enter presses the button that has the focus, as Space does.
// (Qt leaves Enter to a dialog's default button; the game's windows are no dialogs.)
#pragma once

#include <QPushButton>

namespace platform {

class CommandButton : public QPushButton {
    Q_OBJECT
  public:
    CommandButton(const QString& caption, QWidget* parent);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace platform
