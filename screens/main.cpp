// Brivlo: the game starts on its title screen; every further window is opened from there.
#include <QApplication>
#include <QIcon>

#include "platform/FormRegistry.h"
#include "platform/ProgramEnd.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/brivlo.png")));
    platform::InstallEngineFatalStops();
    platform::forms::SetQuitWhenLastWindowCloses(true);
    platform::forms::Show(QStringLiteral("frmLogo"));
    return app.exec();
}
