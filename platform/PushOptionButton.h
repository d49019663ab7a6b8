// An option button with a push-button look: the chosen one of its group stays pressed in. Qt's
// styles mark a checked push button by little more than a faint grey (Fusion darkens its face by
// a tenth), so the pressed one is drawn sunken on a face of its own, tinted with the selection
// colour of the palette, with its caption in bold: plain to see in whatever style the game runs.
#pragma once

#include "platform/CommandButton.h"

namespace platform {

class PushOptionButton : public CommandButton {
    Q_OBJECT
  public:
    PushOptionButton(const QString& caption, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace platform
