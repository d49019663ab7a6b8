// What the game program carries inside it: pictures, the string table and its version.
#pragma once

#include <QPixmap>
#include <QString>

namespace platform {

// Bitmap resource id (200 is the answer buttons' face).
QPixmap LoadResPicture(int id);

// A named picture of a window, e.g. "frmDlg" for the message panel's background.
QPixmap WindowPicture(const QString& name);

// Text id of the string table (101, 102).
QString LoadResString(int id);

// The revision number of the program's version 1.0.0.2.
int ProgramRevision();

}  // namespace platform
