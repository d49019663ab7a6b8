/*
 * Shows a picture with a word-wrapped caption over it and turns mouse input into signals with
 * positions in twips. Assigning the caption or resizing the control runs FitCaptionToLines, which
 * measures one line on the hidden Label1_, counts the wrapped lines of cmd_, and places the band
 * that FitCaption works out. Both labels must therefore exist before the first fit. Presses and
 * releases pass through clicks_, which decides whether a release is a click, while a click on the
 * caption itself comes from the label's own signal.
 */
#include "controls/KhsfButt.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <limits>

#include "controls/CaptionFit.h"
#include "controls/HandCursor.h"
#include "platform/Colors.h"
#include "platform/KeyCodes.h"
#include "platform/Label.h"
#include "platform/Twips.h"

namespace {

constexpr int kCaptionLeftTwips = 100;  // never moved: centred text stands 100 twips right
// Read as blue, green, red from the high byte down: blue 80, green FF, red FF.
constexpr uint32_t kReadForeColor = 0x0080FFFFu;   // light yellow
constexpr uint32_t kWriteForeColor = 0x8000000Eu;  // the system's highlighted-text colour

}  // namespace

KhsfButt::KhsfButt(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("KhsfButt"));
    setMouseTracking(true);  // MouseMove comes without a button held, too
    const QCursor hand = HandCursor();
    setCursor(hand);

    cmd_ = new platform::Label(QStringLiteral("cmd"), this);
    cmd_->setTransparent(true);
    cmd_->setWordWrap(true);
    // The caption label starts 100 twips in but is as wide as the control; without this margin
    // the words that wrap to its full width would lose their last letters past the right edge.
    cmd_->setContentsMargins(0, 0, platform::Px(kCaptionLeftTwips), 0);
    cmd_->setCursor(hand);
    // Of the caption's mouse events only its click reaches the container.
    cmd_->setAttribute(Qt::WA_NoMousePropagation);
    // The label covers part of the face and takes the mouse there, so its click is passed on as
    // the control's own.
    connect(cmd_, &platform::Label::Click, this, &KhsfButt::Click);
    PlaceCaption(QRect(kCaptionLeftTwips, 0, 3000, 150));
    ApplyForeColor();
    ApplyAlignment();

    Label1_ = new QLabel(this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->setTextFormat(Qt::PlainText);
    Label1_->setWordWrap(false);
    Label1_->setGeometry(platform::TwipsRect(120, 720, 45, 195));
    Label1_->hide();

    // Stays last, since a resize leads to FitCaptionToLines, which uses both labels.
    resize(platform::TwipsSize(4800, 3600));
}

void KhsfButt::InitProperties() {
    buttonStrings_ = 0;
    buttonMaxStrings_ = 0;
    writeMore_ = false;
}

// Values go straight to the fields and labels, so listeners hear nothing of them; only the picture
// goes through its setter and emits PropertyChanged. QWidget::setEnabled is named in full to
// bypass this class's setter, which would emit too. The two line counts are taken as stored and
// stand until the next fit.
void KhsfButt::ReadProperties(const PropertyBag& bag) {
    foreColor_ = bag.ReadProperty(QStringLiteral("ForeColor"), kReadForeColor).toUInt();
    ApplyForeColor();
    QWidget::setEnabled(bag.ReadProperty(QStringLiteral("Enabled"), true).toBool());
    cmd_->setFont(bag.ReadProperty(QStringLiteral("Font"), AmbientFont()).value<QFont>());
    buttonStrings_ = bag.ReadProperty(QStringLiteral("ButtonStrings"), 0).toInt();
    buttonMaxStrings_ = bag.ReadProperty(QStringLiteral("ButtonMaxStrings"), 0).toInt();
    caption_ = bag.ReadProperty(QStringLiteral("Caption"), QString()).toString();
    cmd_->setText(platform::DisplayText(caption_));
    setPicture(bag.ReadProperty(QStringLiteral("Picture"), QPixmap()).value<QPixmap>());
    alignment_ = bag.ReadProperty(QStringLiteral("Alignment"), 2).toInt();
    ApplyAlignment();
    writeMore_ = bag.ReadProperty(QStringLiteral("WriteMore"), false).toBool();
}

// Enabled and Font have no field here: they are read back from the widget and the caption label.
void KhsfButt::WriteProperties(PropertyBag& bag) const {
    bag.WriteProperty(QStringLiteral("ForeColor"), foreColor_, kWriteForeColor);
    bag.WriteProperty(QStringLiteral("Enabled"), Enabled(), true);
    bag.WriteProperty(QStringLiteral("Font"), Font(), AmbientFont());
    bag.WriteProperty(QStringLiteral("ButtonStrings"), buttonStrings_, 0);
    bag.WriteProperty(QStringLiteral("ButtonMaxStrings"), buttonMaxStrings_, 0);
    bag.WriteProperty(QStringLiteral("Caption"), caption_, QString());
    bag.WriteProperty(QStringLiteral("Picture"), picture_, QPixmap());
    bag.WriteProperty(QStringLiteral("Alignment"), alignment_, 2);
    bag.WriteProperty(QStringLiteral("WriteMore"), writeMore_, false);
}

void KhsfButt::setForeColor(uint32_t New_ForeColor) {
    foreColor_ = New_ForeColor;
    ApplyForeColor();
    emit PropertyChanged(QStringLiteral("ForeColor"));
}

// Tells whether the control itself was disabled. QWidget::isEnabled() would also be false under a
// disabled parent, and WriteProperties would then store that as the control's own setting.
bool KhsfButt::Enabled() const {
    return !testAttribute(Qt::WA_ForceDisabled);
}

void KhsfButt::setEnabled(bool New_Enabled) {
    QWidget::setEnabled(New_Enabled);
    emit PropertyChanged(QStringLiteral("Enabled"));
}

QFont KhsfButt::Font() const {
    return cmd_->font();
}

void KhsfButt::setFont(const QFont& New_Font) {
    cmd_->setFont(New_Font);
    emit PropertyChanged(QStringLiteral("Font"));
}

// Paints at once, unlike the update() in setPicture, which waits for the event loop.
void KhsfButt::Refresh() {
    repaint();
}

void KhsfButt::setButtonMaxStrings(int32_t) {
    RefuseReadOnlySet();
}

void KhsfButt::setButtonStrings(int32_t) {
    RefuseReadOnlySet();
}

void KhsfButt::RefuseReadOnlySet() const {
    throw ambientUserMode_ ? ControlError::SetNotSupportedAtRuntime()
                           : ControlError::SetNotPermitted();
}

void KhsfButt::setCaption(const QString& New_Caption) {
    caption_ = New_Caption;
    // The label gets the display form, while caption_ keeps the text as assigned for Caption() and
    // the stored set. It must be set before the fit, which measures the label's text.
    cmd_->setText(platform::DisplayText(caption_));
    emit PropertyChanged(QStringLiteral("Caption"));
    FitCaptionToLines();
}

void KhsfButt::setAlignment(int32_t New_Alignment) {
    // Values outside 16 bits fail first: 40000 raises error 6, while 3 raises 380. Both checks
    // precede the assignment, so a refused value leaves the old alignment in place.
    if (New_Alignment < std::numeric_limits<int16_t>::min() ||
        New_Alignment > std::numeric_limits<int16_t>::max()) {
        throw ControlError::Overflow();
    }
    if (New_Alignment < 0 || New_Alignment > 2) {
        throw ControlError::InvalidPropertyValue();
    }
    alignment_ = New_Alignment;
    ApplyAlignment();
    emit PropertyChanged(QStringLiteral("Alignment"));
}

// Only stores the choice; the caption keeps its geometry until the next resize or setCaption.
void KhsfButt::setWriteMore(bool New_WriteMore) {
    writeMore_ = New_WriteMore;
    emit PropertyChanged(QStringLiteral("WriteMore"));
}

void KhsfButt::setPicture(const QPixmap& New_Picture) {
    picture_ = New_Picture;
    update();
    emit PropertyChanged(QStringLiteral("Picture"));
}

void KhsfButt::FitCaptionToLines() {
    // The measuring label takes the caption's font and text and sizes itself to one line: its
    // height is the line the caption is fitted in.
    Label1_->setFont(cmd_->font());
    Label1_->setText(cmd_->text());
    Label1_->adjustSize();
    const int32_t W = platform::TwipsOf(width());
    const int32_t H = platform::TwipsOf(height());
    const int32_t h = platform::TwipsOf(Label1_->height());
    // The caption label is as wide as the control and wraps its text short of its right margin;
    // the lines are counted where it wraps them, so that none is cut off.
    const int wrapWidth =
        width() - cmd_->contentsMargins().left() - cmd_->contentsMargins().right();
    const int32_t lines = WrappedCaptionLines(cmd_->text(), cmd_->font(), wrapWidth, cmd_);

    // With H = 300, h = 195 and two lines needed, one line fits: the height is 195 and the top 52.
    // With WriteMore both lines are used, giving height 390 and top -45, past both edges.
    const auto fit = FitCaption(W, H, lines, h, writeMore_);
    // With no width or no line height, the counts and the caption's place stay as they were and no
    // signal goes out.
    if (!fit) {
        return;
    }
    // Each count is stored before its own signal, so a listener to ButtonStrings still reads the
    // previous ButtonMaxStrings, and the caption moves only after both.
    buttonStrings_ = fit->linesNeeded;
    emit PropertyChanged(QStringLiteral("ButtonStrings"));
    buttonMaxStrings_ = fit->linesFit;
    emit PropertyChanged(QStringLiteral("ButtonMaxStrings"));
    PlaceCaption(QRect(kCaptionLeftTwips, fit->top, W, fit->height));
}

void KhsfButt::PlaceCaption(const QRect& twips) {
    // The twips are kept as given because pixels cannot hold them all: a top of 52 is about 3.5
    // pixels.
    captionTwips_ = twips;
    cmd_->setGeometry(platform::Px(twips.left()), platform::Px(twips.top()),
                      platform::Px(twips.width()), platform::Px(twips.height()));
}

void KhsfButt::ApplyForeColor() {
    cmd_->setForeColor(platform::ColorOf(foreColor_));
}

void KhsfButt::ApplyAlignment() {
    // Indexed by alignment_, so the order must stay 0 left, 1 right, 2 centred.
    static constexpr Qt::Alignment kHorizontal[] = {Qt::AlignLeft, Qt::AlignRight,
                                                    Qt::AlignHCenter};
    // Wrapped lines are drawn from the label's top edge; the fitting centres the label.
    cmd_->setAlignment(kHorizontal[alignment_] | Qt::AlignTop);
}

// The default for Font in the stored set: the container's font, or the application's when there is
// no parent.
QFont KhsfButt::AmbientFont() const {
    return parentWidget() ? parentWidget()->font() : QApplication::font();
}

void KhsfButt::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) {
        return;
    }
    QPainter painter(this);
    // Drawn from the top left corner without scaling to the control. The caption is a child
    // widget, so it is painted afterwards, on top.
    painter.drawPixmap(0, 0, picture_);
}

void KhsfButt::resizeEvent(QResizeEvent*) {
    // The widget already has its new size here, so the fit can read width() and height().
    FitCaptionToLines();
}

namespace {

struct MouseArgs {
    int16_t button;
    int16_t shift;
    float x;
    float y;
};

// The buttons come from the caller because their meaning differs: press and release pass the one
// button that changed, a move passes those still held. A position of (10, 4) pixels becomes (150,
// 60) twips.
MouseArgs ArgsOf(const QMouseEvent& event, int buttons) {
    return {static_cast<int16_t>(buttons),
            static_cast<int16_t>(platform::ShiftStateCode(event.modifiers())),
            static_cast<float>(event.position().x() * platform::kTwipsPerPixel),
            static_cast<float>(event.position().y() * platform::kTwipsPerPixel)};
}

int HeldButtons(Qt::MouseButtons buttons) {
    int code = 0;
    for (const Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        if (buttons & b) {
            code |= platform::MouseButtonCode(b);
        }
    }
    return code;
}

}  // namespace

void KhsfButt::mousePressEvent(QMouseEvent* event) {
    clicks_.Press();
    MouseArgs a = ArgsOf(*event, platform::MouseButtonCode(event->button()));
    // The signal takes its arguments by non-const reference, so they need a named local to bind
    // to.
    emit MouseDown(a.button, a.shift, a.x, a.y);
    event->accept();
}

void KhsfButt::mouseMoveEvent(QMouseEvent* event) {
    MouseArgs a = ArgsOf(*event, HeldButtons(event->buttons()));
    emit MouseMove(a.button, a.shift, a.x, a.y);
    event->accept();
}

void KhsfButt::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double-click: a DblClick, so no MouseDown and no second Click; its
    // release still raises MouseUp.
    event->accept();
}

void KhsfButt::mouseReleaseEvent(QMouseEvent* event) {
    MouseArgs a = ArgsOf(*event, platform::MouseButtonCode(event->button()));
    // Decided before MouseUp goes out, so nothing a listener does to the control can alter the
    // result. Listeners get MouseUp first, then Click.
    const bool click = clicks_.Release(*this, *event);
    emit MouseUp(a.button, a.shift, a.x, a.y);
    event->accept();
    if (click) {
        emit Click();
    }
}
