// What the game program carries inside it: pictures, the string table and its version.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace platform {

// The pictures are loaded at the application's device pixel ratio (see platform/Pictures.h):
// above 1 the one drawn at twice the pixels, which paints at the same size.

// Bitmap resource id (200 is the answer buttons' face).
QPixmap LoadResPicture(int id);

// A named picture of a window, e.g. "frmDlg" for the message panel's background.
QPixmap WindowPicture(const QString& name);

// The program's icon, drawn at 16, 32, 48, 64, 128 and 256 pixels; the window manager and the
// task bar take the size they show.
QIcon ProgramIcon();

// Text id of the string table (101, 102).
QString LoadResString(int id);

// The revision number of the program's version 1.0.0.2.
int ProgramRevision();

}  // namespace platform
