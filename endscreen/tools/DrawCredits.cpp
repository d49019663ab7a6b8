// Draws the end screen's credits picture: white lettering and a logo on black, 378 x 537,
// saved as a two-colour indexed PNG (entry 0 black, entry 1 white); and beside it the same
// picture at twice the pixels, OUTPUT@2x.png (756 x 1074), for screens of a device pixel ratio
// of 2. The layout is worked out in 1x pixels, where each line's size is fitted and its height
// taken; at 2x every place and size is doubled and the lettering is set at twice the pixel size,
// hinted and rasterised at that size, so it is as crisp as the 1x and nothing moves.
// Usage: QT_QPA_PLATFORM=offscreen draw_credits OUTPUT.png
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr int kWidth = 378;
constexpr int kHeight = 537;
constexpr int kSideMargin = 16;
// The window places the picture at 140 of 640, so the picture's middle is 9 pixels right of the
// window's; everything is centred on the window's middle instead, which is what the player sees.
constexpr int kCentreX = (640 - 2 * 140) / 2;
constexpr int kLineRoom = 2 * (kCentreX - kSideMargin);

// Antialiasing off and full hinting: the glyphs come out in pure white, crisp at small sizes.
QFont dejaVu(int pixelSize, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// The largest font up to pixelSize whose line fits between the margins.
QFont fitted(const QString& text, int pixelSize, bool bold) {
    QFont font = dejaVu(pixelSize, bold);
    while (pixelSize > 8 && QFontMetrics(font).horizontalAdvance(text) > kLineRoom) {
        font = dejaVu(--pixelSize, bold);
    }
    return font;
}

// Draws on a picture of scale times the 1x pixels; every place and size given to it is in 1x
// pixels.
class Credits {
  public:
    Credits(QPainter& painter, int scale) : painter_(painter), scale_(scale) {}

    // Writes one centred line whose top is at y; returns the y below it.
    int centredLine(int y, const QString& text, int pixelSize, bool bold) {
        // Fitted and measured at 1x, so that the lines stand where they stand in the 1x picture.
        const QFont font = fitted(text, pixelSize, bold);
        const QFontMetrics metrics(font);
        const QFont drawn = dejaVu(font.pixelSize() * scale_, bold);
        painter_.setFont(drawn);
        painter_.setPen(Qt::white);
        const int x = at(kCentreX) - QFontMetrics(drawn).horizontalAdvance(text) / 2;
        painter_.drawText(x, at(y + metrics.ascent()), text);
        return y + metrics.height();
    }

    // The logo: a ring of fifteen dots, one per question of a game, around a large question mark.
    void logo(QPoint centre, int radius) {
        const QPoint middle(at(centre.x()), at(centre.y()));
        painter_.setPen(QPen(Qt::white, at(5)));
        painter_.setBrush(Qt::NoBrush);
        painter_.drawEllipse(middle, at(radius), at(radius));

        painter_.setPen(Qt::NoPen);
        painter_.setBrush(Qt::white);
        const int dotOrbit = at(radius + 12);
        for (int i = 0; i < 15; ++i) {
            const double angle = -std::numbers::pi / 2 + 2 * std::numbers::pi * i / 15;
            const QPoint dot(
                middle.x() + static_cast<int>(std::lround(dotOrbit * std::cos(angle))),
                middle.y() + static_cast<int>(std::lround(dotOrbit * std::sin(angle))));
            const int dotRadius = at(i == 0 ? 6 : 4);  // the top one is the last, winning question
            painter_.drawEllipse(dot, dotRadius, dotRadius);
        }

        const QFont mark = dejaVu(at(radius * 3 / 2), true);
        const QFontMetrics metrics(mark);
        const QString text = QStringLiteral("?");
        const QRect ink = metrics.tightBoundingRect(text);
        painter_.setFont(mark);
        painter_.setPen(Qt::white);
        painter_.drawText(middle.x() - ink.center().x(), middle.y() - ink.center().y(), text);
    }

    // A short rule with a diamond in the middle, between the title and the credits.
    void divider(int y) {
        const int cx = at(kCentreX);
        const int line = at(y);
        painter_.setPen(QPen(Qt::white, at(2)));
        painter_.drawLine(cx - at(110), line, cx - at(12), line);
        painter_.drawLine(cx + at(12), line, cx + at(110), line);
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(Qt::white);
        QPainterPath diamond;
        diamond.moveTo(cx, line - at(6));
        diamond.lineTo(cx + at(6), line);
        diamond.lineTo(cx, line + at(6));
        diamond.lineTo(cx - at(6), line);
        diamond.closeSubpath();
        painter_.drawPath(diamond);
    }

  private:
    int at(int pixels) const { return pixels * scale_; }

    QPainter& painter_;
    int scale_;
};

void drawCredits(Credits& credits) {
    credits.logo(QPoint(kCentreX, 84), 52);

    int y = 160;
    y = credits.centredLine(y, QStringLiteral("Знатокус .ЗЕТ"), 38, true);
    y = credits.centredLine(y, QStringLiteral("Brivlo"), 24, true);
    y = credits.centredLine(y + 2, QStringLiteral("викторина для всей компании"), 15, false);

    credits.divider(y + 14);
    y += 28;

    struct Credit {
        const char* heading;
        const char* lines;  // one or two lines, split at '\n'
    };
    const Credit list[] = {
        {"Игра по очереди", "от двух до восьми игроков"},
        {"Режимы игры", "Классик · Азарт\nТактик · Мастер сложных"},
        {"Пятнадцать вопросов", "и один победитель"},
    };
    for (const Credit& credit : list) {
        y = credits.centredLine(y, QString::fromUtf8(credit.heading), 17, true);
        for (const QString& line : QString::fromUtf8(credit.lines).split(QLatin1Char('\n'))) {
            y = credits.centredLine(y, line, 15, false);
        }
        y += 8;
    }

    credits.divider(y + 8);
    y += 22;
    y = credits.centredLine(y, QStringLiteral("Спасибо за игру!"), 32, true);
    credits.centredLine(y + 2, QStringLiteral("До новых встреч!"), 18, false);
}

// Every pixel that is not black becomes white, so the file holds two colours only. The image
// starts cleared, so the unused bits at the end of each row are 0 whatever the memory held.
QImage toTwoColours(const QImage& drawn) {
    QImage mono(drawn.size(), QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(0);
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            mono.setPixel(x, y, qGray(drawn.pixel(x, y)) >= 128 ? 1 : 0);
        }
    }
    return mono;
}

// The credits at a scale: scale times 378 x 537 pixels, two colours.
QImage drawAt(int scale) {
    QImage canvas(kWidth * scale, kHeight * scale, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        Credits credits(painter, scale);
        drawCredits(credits);
    }
    return toTwoColours(canvas);
}

// NAME.png -> NAME@2x.png
QString twiceName(const QString& output) {
    const QString png = QStringLiteral(".png");
    const QString stem = output.endsWith(png) ? output.chopped(png.size()) : output;
    return stem + QStringLiteral("@2x") + png;
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: draw_credits OUTPUT.png\n";
        return 2;
    }

    const QString output = QString::fromLocal8Bit(argv[1]);
    for (const auto& [scale, path] : {std::pair{1, output}, std::pair{2, twiceName(output)}}) {
        if (!drawAt(scale).save(path, "PNG")) {
            err << "draw_credits: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
