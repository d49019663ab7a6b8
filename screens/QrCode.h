// A QR code of a text (libqrencode), and a widget that draws it sharp: every module a square of
// whole device pixels, so a phone's camera reads it at any screen scale.
#pragma once

#include <QByteArray>
#include <QWidget>
#include <vector>

namespace screens {

struct QrMatrix {
    int size = 0;            // modules per side; 0 when the text could not be encoded
    std::vector<bool> dark;  // row by row
    bool Dark(int x, int y) const { return dark[static_cast<size_t>(y * size + x)]; }
};

QrMatrix EncodeQr(const QByteArray& utf8);

// The light margin every reader needs around the code, in modules.
inline constexpr int kQrQuietModules = 4;

class QrCodeView : public QWidget {
    Q_OBJECT
  public:
    explicit QrCodeView(QWidget* parent = nullptr);

    void setText(const QString& text);
    const QrMatrix& Matrix() const { return matrix_; }
    // The side of one module in device pixels, as the widget paints it now.
    int ModuleDevicePixels() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QrMatrix matrix_;
};

}  // namespace screens
