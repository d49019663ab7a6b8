// The message panel: a title line and a block of text over a picture, shown without being
// modal. A click on it (but not on its title) or a typed character closes it.
#pragma once

#include <QPixmap>
#include <QPointer>

#include "platform/ClickTracker.h"
#include "platform/Form.h"
#include "platform/Label.h"

class frmDlg : public platform::Form {
    Q_OBJECT
  public:
    frmDlg();

    void Form_Load() override;
    void Form_KeyPress(int keyAscii) override;

    // Closes the panel and empties the program-wide reference, so the next message builds a
    // fresh panel, centred again.
    void unloaddlg();

    // Centres the window, its frame included, on the screen.
    void CentreOnScreen();

    platform::Label* Label1;  // the title line
    platform::Label* Label2;  // the message

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void Form_Click();
    void Label2_Click();

    QPixmap picture_;
    platform::ClickTracker clicks_;
};

// The program's one message panel, empty while none is open.
QPointer<frmDlg>& TheDlg();
