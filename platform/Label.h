// A label that reports Click and MouseDown to its window, with the event arguments the game's
// procedures take (button 1 left, 2 right, 4 middle; position in pixels).
#pragma once

#include <QLabel>
#include <cstdint>

#include "platform/ClickTracker.h"

namespace platform {

// The game's texts break lines with CR LF (a lone CR too); Qt's text layout breaks at LF.
QString DisplayText(const QString& text);

class Label : public QLabel {
    Q_OBJECT
  public:
    explicit Label(const QString& name, QWidget* parent);

    // Transparent labels let the window's picture show through; opaque ones fill with back.
    void setTransparent(bool transparent);
    void setBackColor(const QColor& color);
    void setForeColor(const QColor& color);

  signals:
    void Click();
    void MouseDown(int button, int shift, int x, int y, const QMouseEvent& event);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    ClickTracker clicks_;
};

// A label as the windows are designed: its name, place, font, text colour (&H00BBGGRR&) and
// alignment.
Label* MakeLabel(const QString& name, QWidget* parent, const QRect& place, const QFont& font,
                 uint32_t foreColor, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);

}  // namespace platform
