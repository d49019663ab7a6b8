// Draws the pictures of the title screen and the game screen into a resources folder, each
// also as NAME@2x.png at twice the pixels for screens of a device pixel ratio of 2 (the same
// drawing through a painter scaled by 2, so lines, stars and lettering come out finer):
//   pictures/frmBrivlo.png  512 x 384, the game screen's background with its dark panels
//   pictures/logo.png       106 x 94, the black-and-white logo of the title screen
// and the icons of the game and of the base editor at every size the desktop asks for, each
// drawn at its size (16, 32, 48, 64, 128 and 256 pixels):
//   icons/brivlo-16.png ... icons/brivlo-256.png                the game's
//   icons/brivlo-editor-16.png ... icons/brivlo-editor-256.png  the same with a pencil across
// A file whose pixels are already the drawn ones is left as it is.
// Usage: QT_QPA_PLATFORM=offscreen draw_game_pictures RESOURCES_FOLDER
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>
#include <cmath>
#include <numbers>

namespace {

// The game screen's controls in pixels (their places are designed in twips, 15 to a pixel);
// every panel frames one group of them with a few pixels to spare.
const QRect kQuestionArea(16, 16, 337, 241);    // Label5
const QRect kNumberAndValue(384, 16, 121, 41);  // Label1 and Label2
const QRect kScoreboard(384, 96, 92, 72);       // Label3, which grows with the names
const QRect kAnswers(13, 285, 408, 72);         // cmd(1)..cmd(4)
const QRect kCountdown(17, 362, 400, 17);       // Label7
const QRect kRemovals(448, 320, 57, 17);        // Label4, the green field
const QRect kMenuSpot(448, 344, 57, 33);        // Label6, with the blue line at y 368

const QColor kGold(222, 176, 72);
const QColor kGoldDark(140, 98, 28);
const QColor kPanel(5, 9, 30, 230);
const QColor kCaption(150, 170, 230);

QFont Sans(int pixelSize, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// The night-blue stage: a gradient, a soft spotlight behind the question and faint rays.
void DrawStage(QPainter& p, const QSize& size) {
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0.0, QColor(22, 30, 86));
    sky.setColorAt(1.0, QColor(8, 10, 36));
    p.fillRect(QRect(QPoint(0, 0), size), sky);

    QRadialGradient glow(QPointF(190, 130), 260);
    glow.setColorAt(0.0, QColor(70, 90, 200, 120));
    glow.setColorAt(1.0, QColor(70, 90, 200, 0));
    p.fillRect(QRect(QPoint(0, 0), size), glow);

    p.save();
    p.setPen(Qt::NoPen);
    const QPointF source(256, -60);
    for (int i = 0; i < 14; ++i) {
        const double a = std::numbers::pi * (0.18 + 0.64 * i / 13.0);
        const double spread = 0.035;
        QPainterPath ray;
        ray.moveTo(source);
        ray.lineTo(source + QPointF(std::cos(a - spread), std::sin(a - spread)) * 700);
        ray.lineTo(source + QPointF(std::cos(a + spread), std::sin(a + spread)) * 700);
        ray.closeSubpath();
        p.setBrush(QColor(140, 160, 255, i % 2 ? 10 : 16));
        p.drawPath(ray);
    }
    p.restore();

    // A scatter of small stars, placed by a fixed rule so every drawing is the same.
    p.save();
    p.setPen(Qt::NoPen);
    uint32_t seed = 20241;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int i = 0; i < 70; ++i) {
        const int x = next() % size.width();
        const int y = next() % size.height();
        const int alpha = 40 + next() % 90;
        p.setBrush(QColor(220, 225, 255, alpha));
        p.drawEllipse(QPointF(x + 0.5, y + 0.5), 0.8, 0.8);
    }
    p.restore();
}

// A dark panel with a gold edge around area, margin pixels larger on each side.
void DrawPanel(QPainter& p, const QRect& area, int margin, int radius = 7) {
    const QRectF box = QRectF(area).adjusted(-margin, -margin, margin, margin);
    p.save();
    // A shadow first, so the panel seems to float over the stage.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawRoundedRect(box.translated(2, 3), radius, radius);

    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0.0, QColor(14, 20, 58, 235));
    fill.setColorAt(1.0, kPanel);
    p.setBrush(fill);
    QLinearGradient edge(box.topLeft(), box.bottomRight());
    edge.setColorAt(0.0, kGold);
    edge.setColorAt(0.5, kGoldDark);
    edge.setColorAt(1.0, kGold);
    p.setPen(QPen(QBrush(edge), 2));
    p.drawRoundedRect(box.adjusted(1, 1, -1, -1), radius, radius);
    p.setPen(QPen(QColor(255, 255, 255, 28), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box.adjusted(3.5, 3.5, -3.5, -3.5), radius - 2, radius - 2);
    p.restore();
}

void DrawCaption(QPainter& p, const QRect& box, const QString& text, int pixelSize) {
    p.save();
    p.setFont(Sans(pixelSize, true));
    p.setPen(kCaption);
    p.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter, text);
    p.restore();
}

// The game's emblem in gold: fifteen dots, one per question of a game, around a question mark.
void DrawEmblem(QPainter& p, const QPointF& centre, double radius) {
    p.save();
    QRadialGradient halo(centre, radius * 1.6);
    halo.setColorAt(0.0, QColor(255, 210, 90, 60));
    halo.setColorAt(1.0, QColor(255, 210, 90, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(centre, radius * 1.6, radius * 1.6);
    p.setPen(QPen(kGold, 2));
    p.setBrush(QColor(5, 9, 30, 200));
    p.drawEllipse(centre, radius * 0.78, radius * 0.78);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 15; ++i) {
        const double a = -std::numbers::pi / 2 + 2 * std::numbers::pi * i / 15;
        p.setBrush(i % 5 == 4 ? QColor(255, 236, 150) : kGold);
        p.drawEllipse(centre + QPointF(std::cos(a), std::sin(a)) * radius, 2.3, 2.3);
    }
    p.setFont(Sans(static_cast<int>(radius * 1.1), true));
    p.setPen(QColor(255, 222, 80));
    p.drawText(QRectF(centre.x() - radius, centre.y() - radius + 1, 2 * radius, 2 * radius),
               Qt::AlignCenter, QStringLiteral("?"));
    p.restore();
}

QImage DrawBackground(int scale) {
    const QSize size(512, 384);
    QImage image(size * scale, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(scale, scale);
    DrawStage(p, size);

    // The question area, with a large faint question mark behind the text.
    DrawPanel(p, kQuestionArea, 8, 9);
    p.save();
    p.setFont(Sans(190, true));
    p.setPen(QColor(90, 110, 210, 26));
    p.drawText(kQuestionArea.adjusted(120, 0, 0, 0), Qt::AlignCenter, QStringLiteral("?"));
    p.restore();

    // Right column: question number and value, then the scoreboard with its heading.
    const QRect right(376, 0, 512 - 376 - 6, 0);
    DrawPanel(
        p,
        QRect(right.left() + 4, kNumberAndValue.top(), right.width() - 8, kNumberAndValue.height()),
        8);
    // Room for eight players' lines; the emblem fills the space below.
    const QRect scoreArea(right.left() + 4, 84, right.width() - 8, 118);
    DrawPanel(p, scoreArea, 4);
    DrawCaption(p, QRect(scoreArea.left(), scoreArea.top(), scoreArea.width(), 11),
                QStringLiteral("ИГРОКИ"), 9);
    p.save();
    p.setPen(QPen(QColor(222, 176, 72, 110), 1));
    p.drawLine(QPointF(scoreArea.left() + 8, 94.5), QPointF(scoreArea.right() - 8, 94.5));
    p.restore();

    DrawEmblem(p, QPointF(scoreArea.center().x() + 0.5, 253), 27);

    // The answers and the countdown line below them.
    DrawPanel(p, kAnswers.united(kCountdown), 6);

    // Bottom right: the removal count (green field) and the menu hot spot with its line.
    const QRect removals(kRemovals.left() - 6, 298, kRemovals.width() + 12, 42);
    DrawPanel(p, removals, 0, 6);
    DrawCaption(p, QRect(removals.left(), removals.top() + 4, removals.width(), 14),
                QStringLiteral("УБРАТЬ"), 9);
    const QRect menu(kMenuSpot.left() - 6, kMenuSpot.top(), kMenuSpot.width() + 12,
                     kMenuSpot.height() + 2);
    DrawPanel(p, menu, 0, 6);
    DrawCaption(p, QRect(kMenuSpot.left(), kMenuSpot.top() + 4, kMenuSpot.width(), 16),
                QStringLiteral("МЕНЮ"), 10);
    return image;
}

// How the icon is drawn at one size, in that size's pixels.
struct IconDesign {
    double rim;     // the gold rim's width
    double corner;  // the rounded corners' radius
    int dots;       // dots around the question mark: one per question at the full design
    int litDots;    // how many of them are lit, the rest faint
    double orbit;   // the dots' distance from the middle
    double dotRadius;
    int markPixels;  // the question mark's font size; 0: drawn pixel by pixel instead
    bool crisp;      // small sizes: the dots on whole pixels
};

// The full design, 64 pixels, also drawn scaled for 48, 128 and 256: fifteen dots, one per
// question of a game, around the question mark. Below 48 pixels fifteen dots run together and
// a thin rim vanishes, so 32 pixels has eight larger dots, all lit, and a thicker rim, and 16
// pixels the rim and a question mark of whole pixels, which no font draws as clearly there.
constexpr IconDesign kIcon64{3, 12, 15, 11, 22, 2.2, 34, false};
constexpr IconDesign kIcon32{2, 6, 8, 8, 10, 2, 17, true};
constexpr IconDesign kIcon16{2, 3.5, 0, 0, 0, 0, 0, true};

// The 16-pixel icon's question mark, 6 x 9 with strokes two pixels wide.
constexpr const char* kMark16[] = {
    ".####.",  //
    "##..##",  //
    "....##",  //
    "...##.",  //
    "..##..",  //
    "..##..",  //
    "......",  //
    "..##..",  //
    "..##..",  //
};

void DrawPixelMark(QPainter& p, QPoint topLeft, const QColor& colour) {
    int y = topLeft.y();
    for (const char* line : kMark16) {
        for (int x = 0; line[x] != '\0'; ++x) {
            if (line[x] == '#') {
                p.fillRect(QRect(topLeft.x() + x, y, 1, 1), colour);
            }
        }
        ++y;
    }
}

// What the editor's icon changes in the game's tile below its pencil: at 16 pixels the question
// mark moves a pixel to the left, out of the pencil's way, and at 32 the dots the pencil lies on
// are left out, since the few pixels of them left uncovered would look like dirt.
struct TileChanges {
    int markShift = 0;        // the 16-pixel mark's shift to the right, in pixels
    uint32_t hiddenDots = 0;  // bit i: dot i (clockwise from the top) not drawn
};

void DrawIconDesign(QPainter& p, int size, const IconDesign& design,
                    const TileChanges& changes = {}) {
    QLinearGradient fill(0, 0, 0, size);
    fill.setColorAt(0.0, QColor(40, 56, 150));
    fill.setColorAt(1.0, QColor(10, 14, 52));
    p.setBrush(fill);
    p.setPen(QPen(kGold, design.rim));
    const double inset = 1 + design.rim / 2;
    p.drawRoundedRect(QRectF(inset, inset, size - 2 * inset, size - 2 * inset), design.corner,
                      design.corner);

    const double middle = size / 2.0;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < design.dots; ++i) {
        if ((changes.hiddenDots >> i & 1u) != 0) {
            continue;
        }
        const double a = -std::numbers::pi / 2 + 2 * std::numbers::pi * i / design.dots;
        p.setBrush(i < design.litDots ? QColor(255, 220, 90) : QColor(255, 220, 90, 90));
        QPointF dot(middle + design.orbit * std::cos(a), middle + design.orbit * std::sin(a));
        if (design.crisp) {
            dot = QPointF(std::round(dot.x()), std::round(dot.y()));
        }
        p.drawEllipse(dot, design.dotRadius, design.dotRadius);
    }
    const QColor markColour(255, 230, 0);
    if (design.markPixels == 0) {
        DrawPixelMark(p, QPoint(size / 2 - 3 + changes.markShift, size / 2 - 5), markColour);
        return;
    }
    p.setFont(Sans(design.markPixels, true));
    p.setPen(markColour);
    // A box a little taller than the icon sets the mark a touch below the middle.
    p.drawText(QRect(0, 0, size, size + size / 32), Qt::AlignCenter, QStringLiteral("?"));
}

QImage DrawIcon(int size, const TileChanges& changes = {}) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (size <= 16) {
        DrawIconDesign(p, size, kIcon16, changes);
    } else if (size <= 32) {
        DrawIconDesign(p, size, kIcon32, changes);
    } else {
        p.scale(size / 64.0, size / 64.0);
        DrawIconDesign(p, 64, kIcon64);
    }
    return image;
}

// The editor's icon: the game's tile with a pencil lying across its lower right, its point
// down towards the left as if writing under the question mark. From 48 pixels up the pencil is
// drawn along +x from its point at the origin and turned up by 45 degrees; at 16 and 32 pixels
// a 45-degree line drawn smooth is a blur, so there it is placed pixel by pixel.
struct PencilDesign {
    double length;  // point to eraser end
    double width;
    double outline;
    QPointF point;  // where the graphite point lies, in the 64-pixel design's pixels
};

constexpr PencilDesign kPencil64{40, 11, 1.5, {29, 60}};

const QColor kPencilOutline(8, 10, 34);
const QColor kPencilLit(255, 128, 92);
const QColor kPencilFace(226, 64, 44);
const QColor kPencilShade(150, 30, 28);
const QColor kPencilWood(242, 204, 150);
const QColor kPencilLead(60, 60, 72);
const QColor kPencilMetal(206, 210, 220);
const QColor kPencilEraser(246, 150, 170);

void DrawPencil(QPainter& p, const PencilDesign& design) {
    const double w = design.width / 2;
    const double cone = design.width * 1.05;  // the sharpened wood, point to body
    const double lead = cone * 0.38;          // the graphite at its end
    const double eraser = design.width * 0.62;
    const double ferrule = design.width * 0.5;
    const double bodyEnd = design.length - eraser - ferrule;
    const double round = w * 0.35;  // how far the eraser's rounded end reaches in
    // From x along the top edge to the rounded end and back along the bottom edge to x.
    const auto toEnd = [&](double x) {
        QPainterPath path;
        path.moveTo(x, -w);
        path.lineTo(design.length - round, -w);
        path.quadTo(design.length, -w, design.length, 0);
        path.quadTo(design.length, w, design.length - round, w);
        path.lineTo(x, w);
        return path;
    };
    p.save();
    p.translate(design.point);
    p.rotate(-45);

    // The whole pencil in the outline's colour first, a little larger than its parts, so that
    // it stands off the tile and the rim.
    QPainterPath shape = toEnd(cone);
    shape.lineTo(0, 0);
    shape.closeSubpath();
    p.setPen(QPen(kPencilOutline, design.outline * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kPencilOutline);
    p.drawPath(shape);
    p.setPen(Qt::NoPen);

    // The body: three faces of a six-sided pencil, lit from above.
    const double third = design.width / 3;
    const QColor faces[] = {kPencilLit, kPencilFace, kPencilShade};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(faces[i]);
        p.drawRect(QRectF(cone, -w + i * third, bodyEnd - cone, third));
    }
    // The sharpened wood and its graphite point.
    QPainterPath wood;
    wood.moveTo(0, 0);
    wood.lineTo(cone, -w);
    wood.lineTo(cone, w);
    wood.closeSubpath();
    p.setBrush(kPencilWood);
    p.drawPath(wood);
    QPainterPath graphite;
    graphite.moveTo(0, 0);
    graphite.lineTo(lead, -w * lead / cone);
    graphite.lineTo(lead, w * lead / cone);
    graphite.closeSubpath();
    p.setBrush(kPencilLead);
    p.drawPath(graphite);
    // The metal band, lit like the body, and the eraser.
    QLinearGradient metal(0, -w, 0, w);
    metal.setColorAt(0.0, QColor(236, 238, 244));
    metal.setColorAt(1.0, QColor(130, 134, 148));
    p.setBrush(metal);
    p.drawRect(QRectF(bodyEnd, -w, ferrule, design.width));
    QPainterPath rubber = toEnd(bodyEnd + ferrule);
    rubber.closeSubpath();
    p.setBrush(kPencilEraser);
    p.drawPath(rubber);

    // Thin lines where the parts meet.
    p.setPen(QPen(kPencilOutline, design.outline, Qt::SolidLine, Qt::RoundCap));
    for (const double x : {cone, bodyEnd, bodyEnd + ferrule}) {
        p.drawLine(QPointF(x, -w), QPointF(x, w));
    }
    p.restore();
}

// The pencils of whole pixels: 'k' the outline, 'r' 'M' 'R' the body's lit, middle and shaded
// faces, 'w' the wood, 'g' the graphite, 'm' the metal band, 'e' the eraser, '.' the tile.
constexpr const char* kPencil16[] = {
    "................",  //
    "................",  //
    "................",  //
    "................",  //
    "................",  //
    "................",  //
    ".............kk.",  //
    "............keek",  //
    "...........kmeek",  //
    "..........krmmk.",  //
    ".........krMRk..",  //
    "........krMRk...",  //
    ".......krMRk....",  //
    "......kwwRk.....",  //
    "......kwwk......",  //
    "......gkk.......",  //
};

constexpr const char* kPencil32[] = {
    "................................",  //
    "................................",  //
    "................................",  //
    "................................",  //
    "................................",  //
    "................................",  //
    "................................",  //
    "................................",  //
    "................................",  //
    "................................",  //
    "................................",  //
    "..........................k.....",  //
    ".........................kek....",  //
    "........................keeek...",  //
    ".......................keeeeek..",  //
    "......................kmmeeeeek.",  //
    ".....................krmmmeeek..",  //
    "....................krrrmmmek...",  //
    "...................krrrMRmmk....",  //
    "..................krrrMRRRk.....",  //
    ".................krrrMRRRk......",  //
    "................krrrMRRRk.......",  //
    "...............krrrMRRRk........",  //
    "...............kwrMRRRk.........",  //
    "..............kwwwRRRk..........",  //
    "..............kwwwwRk...........",  //
    ".............kgwwwkk............",  //
    ".............kggkk..............",  //
    "............kgkk................",  //
    "............kk..................",  //
    "................................",  //
    "................................",  //
};

template <size_t N>
void DrawPixelPencil(QPainter& p, const char* const (&rows)[N]) {
    const auto colour = [](char c) {
        switch (c) {
            case 'k':
                return kPencilOutline;
            case 'r':
                return kPencilLit;
            case 'M':
                return kPencilFace;
            case 'R':
                return kPencilShade;
            case 'w':
                return kPencilWood;
            case 'g':
                return kPencilLead;
            case 'm':
                return kPencilMetal;
            default:
                return kPencilEraser;
        }
    };
    for (size_t y = 0; y < N; ++y) {
        for (int x = 0; rows[y][x] != '\0'; ++x) {
            if (rows[y][x] != '.') {
                p.fillRect(QRect(x, static_cast<int>(y), 1, 1), colour(rows[y][x]));
            }
        }
    }
}

QImage DrawEditorIcon(int size) {
    TileChanges changes;
    if (size <= 16) {
        changes.markShift = -1;
    } else if (size <= 32) {
        changes.hiddenDots = 0b11100;  // right, lower right and bottom, under the pencil
    }
    QImage image = DrawIcon(size, changes);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (size <= 16) {
        DrawPixelPencil(p, kPencil16);
    } else if (size <= 32) {
        DrawPixelPencil(p, kPencil32);
    } else {
        p.scale(size / 64.0, size / 64.0);
        DrawPencil(p, kPencil64);
    }
    return image;
}

// Pure black and white, no grey pixel: a ring of fifteen dots around a bold question mark.
QImage DrawLogo(int scale) {
    QImage image(QSize(106, 94) * scale, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.scale(scale, scale);
        const QPointF centre(53, 47);
        p.setPen(QPen(Qt::white, 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, 31, 31);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        for (int i = 0; i < 15; ++i) {
            const double a = -std::numbers::pi / 2 + 2 * std::numbers::pi * i / 15;
            p.drawEllipse(centre + QPointF(std::cos(a), std::sin(a)) * 40.5, 3, 3);
        }
        QFont font = Sans(46, true);
        font.setStyleStrategy(QFont::NoAntialias);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, 106, 96), Qt::AlignCenter, QStringLiteral("?"));
    }
    // Every pixel that is not black becomes white. The image starts cleared, so the unused bits
    // at the end of each row are 0 and the file's bytes follow from the drawing alone.
    QImage mono(image.size(), QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            mono.setPixel(x, y, qGray(image.pixel(x, y)) >= 128 ? 1 : 0);
        }
    }
    return mono;
}

bool SamePixels(const QImage& a, const QImage& b) {
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

bool Save(const QImage& image, const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (SamePixels(QImage(path), image)) {
        QTextStream(stdout) << path << " unchanged\n";
        return true;
    }
    if (!image.save(path, "PNG")) {
        QTextStream(stderr) << "cannot write " << path << "\n";
        return false;
    }
    QTextStream(stdout) << path << " " << image.width() << "x" << image.height() << "\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: draw_game_pictures RESOURCES_FOLDER\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    for (const int scale : {1, 2}) {
        const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
        ok = ok &&
             Save(DrawBackground(scale),
                  out.filePath(QStringLiteral("pictures/frmBrivlo%1.png").arg(suffix))) &&
             Save(DrawLogo(scale), out.filePath(QStringLiteral("pictures/logo%1.png").arg(suffix)));
    }
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        ok = ok &&
             Save(DrawIcon(size), out.filePath(QStringLiteral("icons/brivlo-%1.png").arg(size))) &&
             Save(DrawEditorIcon(size),
                  out.filePath(QStringLiteral("icons/brivlo-editor-%1.png").arg(size)));
    }
    return ok ? 0 : 1;
}
