// The end screen's only window: black, borderless, centred, with the credits rising through it.
// A click or a character key asks it to stop; the next tick ends the program through ended().
#pragma once

#include <QWidget>

#include "endscreen/CreditsScroll.h"

class QTimer;

// The end screen keeps its classes apart from the game's, whose selection window is a Form1 too.
namespace endscreen {

class PictureBox;

class Form1 : public QWidget {
    Q_OBJECT
  public:
    explicit Form1(QWidget* parent = nullptr);

    // One scroll step; Timer1 calls it every 50 ms, tests call it directly.
    void Timer1_Timer();

    const CreditsScroll& scroll() const { return scroll_; }

    PictureBox* const Picture1;
    QTimer* const Timer1;

  signals:
    // The window has been unloaded and the program should end now, with status 0.
    void ended();

  protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void Form_Click();
    void Form_KeyPress();
    void Picture1_Click();
    void centreOnScreen();

    CreditsScroll scroll_;
    bool pressed_ = false;
};

}  // namespace endscreen
