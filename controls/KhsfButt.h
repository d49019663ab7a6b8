// The answer button: a picture face with a transparent, word-wrapped caption over it, fitted
// to whole text lines and centred on the face each time the control is resized or its caption
// is assigned. All geometry inside the control is in twips (15 to the pixel).
#pragma once

#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>

#include "controls/ControlError.h"
#include "controls/PropertyBag.h"
#include "platform/ClickTracker.h"

class QLabel;
namespace platform {
class Label;
}

class KhsfButt : public QWidget {
    Q_OBJECT
    Q_PROPERTY(uint32_t ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(QFont Font READ Font WRITE setFont)
    Q_PROPERTY(int32_t ButtonMaxStrings READ ButtonMaxStrings WRITE setButtonMaxStrings)
    Q_PROPERTY(int32_t ButtonStrings READ ButtonStrings WRITE setButtonStrings)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int32_t Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(bool WriteMore READ WriteMore WRITE setWriteMore)
    Q_PROPERTY(QPixmap Picture READ Picture WRITE setPicture)

  public:
    explicit KhsfButt(QWidget* parent = nullptr);

    // A new instance on a container with no stored set for it.
    void InitProperties();
    // The stored set, in its order; the caption is taken without fitting.
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    uint32_t ForeColor() const { return foreColor_; }  // &H00BBGGRR& or &H800000nn&
    void setForeColor(uint32_t New_ForeColor);
    bool Enabled() const;
    void setEnabled(bool New_Enabled);
    QFont Font() const;
    void setFont(const QFont& New_Font);
    void Refresh();
    // Read only: both setters throw ControlError 382 (387 while the container is designed).
    int32_t ButtonMaxStrings() const { return buttonMaxStrings_; }
    void setButtonMaxStrings(int32_t New_ButtonMaxStrings);
    int32_t ButtonStrings() const { return buttonStrings_; }
    void setButtonStrings(int32_t New_ButtonStrings);
    QString Caption() const { return caption_; }
    void setCaption(const QString& New_Caption);      // fits the caption
    int32_t Alignment() const { return alignment_; }  // 0 left, 1 right, 2 centred
    void setAlignment(int32_t New_Alignment);
    bool WriteMore() const { return writeMore_; }
    void setWriteMore(bool New_WriteMore);
    QPixmap Picture() const { return picture_; }
    void setPicture(const QPixmap& New_Picture);

    // The container's user mode: true while it runs (the game's windows always do), false
    // while it is being designed.
    void setAmbientUserMode(bool running) { ambientUserMode_ = running; }

    // The caption label's place in the control, in twips.
    QRect CaptionRectTwips() const { return captionTwips_; }

  signals:
    // A property of that name (as the stored set writes it) was changed through its setter.
    void PropertyChanged(const QString& name);
    void Click();
    void MouseDown(int16_t& Button, int16_t& Shift, float& X, float& Y);
    void MouseMove(int16_t& Button, int16_t& Shift, float& X, float& Y);
    void MouseUp(int16_t& Button, int16_t& Shift, float& X, float& Y);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void FitCaptionToLines();
    void PlaceCaption(const QRect& twips);
    void ApplyForeColor();
    void ApplyAlignment();
    [[noreturn]] void RefuseReadOnlySet() const;
    QFont AmbientFont() const;

    platform::Label* cmd_;  // the caption
    QLabel* Label1_;        // hidden; measures the caption's line unwrapped
    QString caption_;
    uint32_t foreColor_ = 0x00FFFFFFu;
    int32_t alignment_ = 2;
    QPixmap picture_;
    int32_t buttonStrings_ = 0;
    int32_t buttonMaxStrings_ = 0;
    bool writeMore_ = false;
    bool ambientUserMode_ = true;
    platform::ClickTracker clicks_;
    QRect captionTwips_;
};
