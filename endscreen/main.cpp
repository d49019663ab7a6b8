// _end: the end screen that the game starts when the player quits. It takes no arguments, reads
// and writes no files, and ends with status 0 after the credits or on a click or a key.
#include <QApplication>

#include "endscreen/Form1.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The game's menu entry: the end screen is the last window of the game.
    QGuiApplication::setDesktopFileName(QStringLiteral(BRIVLO_APP_ID));
    endscreen::Form1 form;
    QObject::connect(&form, &endscreen::Form1::ended, &app, [] { QCoreApplication::exit(0); });
    form.show();
    form.activateWindow();
    return app.exec();
}
