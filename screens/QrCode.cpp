/*
 * Turns a text into a square grid of dark and light modules and paints it centred on white.
 * setText encodes the UTF-8 bytes into matrix_ and asks for a repaint; paintEvent then draws at
 * the scale ModuleDevicePixels reports. A matrix of size 0, before the first text or after a
 * failed encoding, paints nothing.
 */
#include "screens/QrCode.h"

#include <qrencode.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace screens {

QrMatrix EncodeQr(const QByteArray& utf8) {
    QrMatrix matrix;
    // Version 0 lets the library pick the smallest symbol that holds the text; the input ends at
    // its first zero byte.
    QRcode* code = QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M);
    if (code == nullptr) {
        return matrix;
    }
    matrix.size = code->width;
    matrix.dark.resize(static_cast<size_t>(code->width) * static_cast<size_t>(code->width));
    for (size_t i = 0; i < matrix.dark.size(); ++i) {
        matrix.dark[i] = (code->data[i] & 1) != 0;  // bit 0 is the module's colour
    }
    QRcode_free(code);
    return matrix;
}

QrCodeView::QrCodeView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void QrCodeView::setText(const QString& text) {
    matrix_ = EncodeQr(text.toUtf8());
    update();
}

int QrCodeView::ModuleDevicePixels() const {
    if (matrix_.size == 0) {
        return 0;
    }
    const qreal ratio = devicePixelRatioF();
    const int side = static_cast<int>(std::floor(std::min(width(), height()) * ratio));
    // A 300 by 200 widget at ratio 1.5 has 300 device pixels for 25 + 8 = 33 modules, so each gets
    // 9. A widget too small still gets 1, and the image is clipped.
    return std::max(1, side / (matrix_.size + 2 * kQrQuietModules));
}

void QrCodeView::paintEvent(QPaintEvent*) {
    if (matrix_.size == 0) {
        return;
    }
    // Drawn in device pixels and put on the screen one to one: no module is ever scaled, so
    // none has a blurred or a thinner edge.
    const qreal ratio = devicePixelRatioF();
    const int module = ModuleDevicePixels();
    const int modules = matrix_.size + 2 * kQrQuietModules;
    QImage image(modules * module, modules * module, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter dots(&image);
        for (int y = 0; y < matrix_.size; ++y) {
            for (int x = 0; x < matrix_.size; ++x) {
                if (matrix_.Dark(x, y)) {
                    dots.fillRect((x + kQrQuietModules) * module, (y + kQrQuietModules) * module,
                                  module, module, Qt::black);
                }
            }
        }
    }
    image.setDevicePixelRatio(ratio);
    const int deviceWidth = static_cast<int>(std::floor(width() * ratio));
    const int deviceHeight = static_cast<int>(std::floor(height() * ratio));
    // Offsets are whole device pixels, so the image stays on the pixel grid; dividing by ratio
    // below gives the painter's logical units.
    const int left = (deviceWidth - image.width()) / 2;
    const int top = (deviceHeight - image.height()) / 2;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);  // what the modules leave over is margin too
    painter.drawImage(QPointF(left / ratio, top / ratio), image);
}

}  // namespace screens
