// Brivlo: the game starts on its title screen; every further window is opened from there.
#include <QApplication>

#include "platform/FontsReadAhead.h"
#include "platform/FormRegistry.h"
#include "platform/ProgramEnd.h"
#include "platform/QtTranslations.h"
#include "platform/Resources.h"

int main(int argc, char** argv) {
    // Fontconfig reads its files while the application connects to the display.
    platform::FontsReadAhead fonts;
    QApplication app(argc, argv);
    fonts.Wait();
    const auto qtWords = platform::InstallQtTranslations(QLocale::system());
    // The installed menu entry, so that desktops group the game's windows under its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(BRIVLO_APP_ID));
    platform::InstallEngineFatalStops();
    platform::forms::SetQuitWhenLastWindowCloses(true);
    // The icon's pictures are read and written to the window system once the title screen is on
    // the screen, which they would otherwise delay; window managers show the icon when it comes,
    // and every window opened later has it from the start.
    platform::forms::ShowFirst(QStringLiteral("frmLogo"),
                               [] { QApplication::setWindowIcon(platform::ProgramIcon()); });
    return app.exec();
}
