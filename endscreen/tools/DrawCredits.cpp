// Draws the end screen's credits picture: white lettering and a logo on black, 378 x 537,
// saved as a two-colour indexed PNG (entry 0 black, entry 1 white).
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

// Writes one centred line whose top is at y; returns the y below it.
int centredLine(QPainter& painter, int y, const QString& text, int pixelSize, bool bold) {
    const QFont font = fitted(text, pixelSize, bold);
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const int x = kCentreX - metrics.horizontalAdvance(text) / 2;
    painter.drawText(x, y + metrics.ascent(), text);
    return y + metrics.height();
}

// The logo: a ring of fifteen dots, one per question of a game, around a large question mark.
void drawLogo(QPainter& painter, QPoint centre, int radius) {
    painter.setPen(QPen(Qt::white, 5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius, radius);

    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const int dotOrbit = radius + 12;
    for (int i = 0; i < 15; ++i) {
        const double angle = -std::numbers::pi / 2 + 2 * std::numbers::pi * i / 15;
        const QPoint dot(centre.x() + static_cast<int>(std::lround(dotOrbit * std::cos(angle))),
                         centre.y() + static_cast<int>(std::lround(dotOrbit * std::sin(angle))));
        const int dotRadius = i == 0 ? 6 : 4;  // the top one is the last, winning question
        painter.drawEllipse(dot, dotRadius, dotRadius);
    }

    const QFont mark = dejaVu(radius * 3 / 2, true);
    const QFontMetrics metrics(mark);
    const QString text = QStringLiteral("?");
    const QRect ink = metrics.tightBoundingRect(text);
    painter.setFont(mark);
    painter.setPen(Qt::white);
    painter.drawText(centre.x() - ink.center().x(), centre.y() - ink.center().y(), text);
}

// A short rule with a diamond in the middle, between the title and the credits.
void drawDivider(QPainter& painter, int y) {
    const int cx = kCentreX;
    painter.setPen(QPen(Qt::white, 2));
    painter.drawLine(cx - 110, y, cx - 12, y);
    painter.drawLine(cx + 12, y, cx + 110, y);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    QPainterPath diamond;
    diamond.moveTo(cx, y - 6);
    diamond.lineTo(cx + 6, y);
    diamond.lineTo(cx, y + 6);
    diamond.lineTo(cx - 6, y);
    diamond.closeSubpath();
    painter.drawPath(diamond);
}

void drawCredits(QPainter& painter) {
    drawLogo(painter, QPoint(kCentreX, 84), 52);

    int y = 160;
    y = centredLine(painter, y, QStringLiteral("Знатокус .ЗЕТ"), 38, true);
    y = centredLine(painter, y, QStringLiteral("Brivlo"), 24, true);
    y = centredLine(painter, y + 2, QStringLiteral("викторина для всей компании"), 15, false);

    drawDivider(painter, y + 14);
    y += 28;

    struct Credit {
        const char* heading;
        const char* lines;  // one or two lines, split at '\n'
    };
    const Credit credits[] = {
        {"Игра по очереди", "от двух до восьми игроков"},
        {"Режимы игры", "Классик · Азарт\nТактик · Мастер сложных"},
        {"Пятнадцать вопросов", "и один победитель"},
    };
    for (const Credit& credit : credits) {
        y = centredLine(painter, y, QString::fromUtf8(credit.heading), 17, true);
        for (const QString& line : QString::fromUtf8(credit.lines).split(QLatin1Char('\n'))) {
            y = centredLine(painter, y, line, 15, false);
        }
        y += 8;
    }

    drawDivider(painter, y + 8);
    y += 22;
    y = centredLine(painter, y, QStringLiteral("Спасибо за игру!"), 32, true);
    centredLine(painter, y + 2, QStringLiteral("До новых встреч!"), 18, false);
}

// Every pixel that is not black becomes white, so the file holds two colours only.
QImage toTwoColours(const QImage& drawn) {
    QImage mono(drawn.size(), QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            mono.setPixel(x, y, qGray(drawn.pixel(x, y)) >= 128 ? 1 : 0);
        }
    }
    return mono;
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: draw_credits OUTPUT.png\n";
        return 2;
    }

    QImage canvas(kWidth, kHeight, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        drawCredits(painter);
    }

    const QString output = QString::fromLocal8Bit(argv[1]);
    if (!toTwoColours(canvas).save(output, "PNG")) {
        err << "draw_credits: cannot write " << output << "\n";
        return 1;
    }
    return 0;
}
