// Fitting a picture button's caption to whole text lines. The fitting itself works on measured
// numbers (twips): the control's width W and height H, the height h of the caption's lines as
// the measuring label shows them unwrapped, and the lines the caption needs at the width its
// label wraps it at, which WrappedCaptionLines finds with the label's own layout.
#pragma once

#include <QFont>
#include <QString>
#include <cstdint>
#include <optional>

class QPaintDevice;

struct CaptionFit {
    int32_t linesNeeded;  // what the caption's wrapped text needs, in lines of height h
    int32_t linesFit;     // H / h truncated: what the control's height holds
    int32_t height;       // the caption label's height: h times the lines used
    int32_t top;          // the caption label's top, centring that band on the control
};

// Lines of height h the caption takes when its label word-wraps it at wrapWidth pixels: the
// lines of the wrapped text, laid out as a label lays out plain text (line breaks kept, a word
// longer than the width left whole on its line), over the lines it has unwrapped, which is
// what one measured line h holds; rounded up. 0 for an empty caption.
int32_t WrappedCaptionLines(const QString& caption, const QFont& font, int wrapWidth,
                            const QPaintDevice* device = nullptr);

// Nothing when W or h is 0: there is no line count to find, so the caption keeps its geometry.
// The caption gets the lines it needs, cut at the lines that fit unless writeMore gives it
// every one, even past the control's edges.
std::optional<CaptionFit> FitCaption(int32_t W, int32_t H, int32_t linesNeeded, int32_t h,
                                     bool writeMore);
