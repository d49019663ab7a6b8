#include "controls/CaptionFit.h"

#include <QTextLayout>
#include <algorithm>
#include <limits>

namespace {

// The lines of plain text as a label paints it: QPainter's text formatting, with the default
// word wrap (breaks between words only) and line breaks as line separators.
int32_t LaidOutLines(QString text, const QFont& font, qreal lineWidth, const QPaintDevice* device) {
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    int32_t lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

}  // namespace

int32_t WrappedCaptionLines(const QString& caption, const QFont& font, int wrapWidth,
                            const QPaintDevice* device) {
    if (caption.isEmpty()) {
        return 0;
    }
    QString text = caption;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const int32_t wrapped = LaidOutLines(text, font, std::max(wrapWidth, 0), device);
    const int32_t unwrapped = LaidOutLines(text, font, std::numeric_limits<int>::max() / 2, device);
    return (wrapped + unwrapped - 1) / unwrapped;
}

std::optional<CaptionFit> FitCaption(int32_t W, int32_t H, int32_t linesNeeded, int32_t h,
                                     bool writeMore) {
    if (W == 0 || h == 0) {
        return std::nullopt;
    }
    CaptionFit fit{};
    fit.linesFit = H / h;
    fit.linesNeeded = linesNeeded;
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
