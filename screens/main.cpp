// Brivlo: the game starts on its title screen; every further window is opened from there.
#include <QApplication>

#include "platform/FormRegistry.h"
#include "platform/ProgramEnd.h"
#include "platform/Resources.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setWindowIcon(platform::ProgramIcon());
    // The installed menu entry, so that desktops group the game's windows under its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(BRIVLO_APP_ID));
    platform::InstallEngineFatalStops();
    platform::forms::SetQuitWhenLastWindowCloses(true);
    platform::forms::Show(QStringLiteral("frmLogo"));
    return app.exec();
}
