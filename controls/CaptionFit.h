// Fitting a picture button's caption to whole text lines, from four measured numbers (twips):
// the control's width W and height H, and the caption's one-line width w and line height h.
#pragma once

#include <cstdint>
#include <optional>

struct CaptionFit {
    int32_t linesNeeded;  // w / W rounded up: what the caption needs at the control's width
    int32_t linesFit;     // H / h truncated: what the control's height holds
    int32_t height;       // the caption label's height: h times the lines used
    int32_t top;          // the caption label's top, centring that band on the control
};

// Nothing when W or h is 0: there is no line count to find, so the caption keeps its geometry.
// writeMore gives the caption every line it needs, even past the control's edges.
std::optional<CaptionFit> FitCaption(int32_t W, int32_t H, int32_t w, int32_t h, bool writeMore);
