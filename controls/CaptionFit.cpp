#include "CaptionFit.h"

#include <algorithm>
#include <limits>

std::optional<CaptionFit> FitCaption(int32_t W, int32_t H, int32_t w, int32_t h, bool writeMore) {
    if (W == 0 || h == 0) {
        return std::nullopt;
    }
    CaptionFit fit{};
    fit.linesFit = H / h;
    fit.linesNeeded = w / W + (w % W != 0 ? 1 : 0);
    const int32_t linesUsed =
        !writeMore && fit.linesFit < fit.linesNeeded ? fit.linesFit : fit.linesNeeded;
    // A very long caption with WriteMore could pass what 32 bits hold; a label cannot be taller.
    const int64_t height = int64_t{h} * linesUsed;
    fit.height = static_cast<int32_t>(std::clamp<int64_t>(
        height, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    // C++ division truncates toward zero, so an overflow of 105 twips gives -52.
    fit.top = static_cast<int32_t>((int64_t{H} - fit.height) / 2);
    return fit;
}
