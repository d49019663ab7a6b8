// The join window's QR code: it encodes the text it is given, and it is drawn sharp — every
// device pixel black or white, every module a whole square of device pixels — at the screen's
// own pixel ratio (this test also runs with QT_SCALE_FACTOR=2).
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "screens/QrCode.h"

namespace {

// Draws a code of that text as the join window does, at sides that do not divide evenly.
TEST(QrCodeTest, ModulesAreWholeSharpDevicePixels) {
    const QString text = QStringLiteral("http://192.168.1.5:47650/?code=0427");
    for (const int side : {212, 157, 121}) {
        screens::QrCodeView view;
        view.resize(side, side);
        view.setText(text);
        const screens::QrMatrix& matrix = view.Matrix();
        ASSERT_GE(matrix.size, 21) << "a QR code has at least 21 modules a side";
        EXPECT_EQ(matrix.dark, screens::EncodeQr(text.toUtf8()).dark);

        const QPixmap shot = view.grab();
        const QImage image = shot.toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(image.width(), qRound(side * view.devicePixelRatioF()));
        const int module = view.ModuleDevicePixels();
        ASSERT_GE(module, 1);
        int left = image.width(), top = image.height();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
                ASSERT_TRUE(pixel == 0 || pixel == 0xFFFFFF)
                    << "a blurred pixel at " << x << "," << y << " side " << side;
                if (pixel == 0) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                }
            }
        }
        // The top left module is always dark (a finder pattern): the grid starts there.
        for (int my = 0; my < matrix.size; ++my) {
            for (int mx = 0; mx < matrix.size; ++mx) {
                for (int dy = 0; dy < module; ++dy) {
                    for (int dx = 0; dx < module; ++dx) {
                        const bool dark =
                            (image.pixel(left + mx * module + dx, top + my * module + dy) &
                             0xFFFFFF) == 0;
                        ASSERT_EQ(dark, matrix.Dark(mx, my))
                            << "module " << mx << "," << my << " side " << side;
                    }
                }
            }
        }
        // The light margin a reader needs is there on every side.
        EXPECT_GE(left, screens::kQrQuietModules * module);
        EXPECT_GE(image.width() - (left + matrix.size * module), screens::kQrQuietModules * module);
    }
}

}  // namespace
