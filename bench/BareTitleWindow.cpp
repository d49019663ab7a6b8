// bare_title_window: the floor of the title screen's start-up, the least Qt program that shows
// what the title screen is seen by: a black 540 x 388 window with its two labels, «Знатокус»
// grey in Verdana 48 pt bold and «.ЗЕТ» yellow in Verdana 60 pt bold, placed as the title
// screen places them, in the middle of the screen as the title screen opens. No icon, no
// resources, no other window code.
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace {

QLabel* TitleLabel(QWidget* window, const QString& text, const QRect& place, int points,
                   const QColor& color) {
    auto* label = new QLabel(text, window);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font(QStringLiteral("Verdana"), points, QFont::Bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(540, 388);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::black);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    TitleLabel(&window, QStringLiteral("Знатокус"), QRect(24, 32, 497, 105), 48,
               QColor(0x80, 0x80, 0x80));
    TitleLabel(&window, QStringLiteral(".ЗЕТ"), QRect(320, 64, 241, 105), 60,
               QColor(0xFF, 0xFF, 0x00));
    QRect frame(QPoint(0, 0), window.size());
    frame.moveCenter(window.screen()->availableGeometry().center());
    window.move(frame.topLeft());
    window.show();
    return app.exec();
}
