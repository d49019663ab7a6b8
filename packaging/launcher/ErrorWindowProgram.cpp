// brivlo-error-window TEXT: the launcher's error in a message box, for a player who started
// the game from the menu and has no terminal to read it on. It ends when the box is closed.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>

namespace {

// A path longer than the screen is wide (a folder name of hundreds of letters) could not be
// wrapped and would run off the screen: it gets a place to break every so many characters.
QString Wrappable(const QString& text) {
    constexpr int kMostUnbroken = 60;
    QString wrappable;
    int unbroken = 0;
    for (const QChar c : text) {
        unbroken = c.isSpace() ? 0 : unbroken + 1;
        if (unbroken > kMostUnbroken) {
            wrappable += QChar(0x200B);  // zero-width space
            unbroken = 1;
        }
        wrappable += c;
    }
    return wrappable;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2) {
        return 2;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Знатокус .ЗЕТ"),
                    Wrappable(arguments.at(1)), QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Закрыть"));
    box.exec();
    return 0;
}
