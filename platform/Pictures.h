// Pictures for screens of any device pixel ratio. Each picture NAME.png may have beside it
// NAME@2x.png, the same picture drawn at twice the pixels; on a screen whose ratio is above 1
// that one is loaded and marked with a device pixel ratio of 2, so that it paints at the size
// of the 1x picture, only sharper. Qt's own QPixmap(file) loads the file named and never looks
// for the @2x one.
#pragma once

#include <QPixmap>
#include <QString>

namespace platform {

// NAME.png -> NAME@2x.png (the name of the picture at twice the pixels).
QString TwicePicturePath(const QString& path);

// The file to load at a device pixel ratio: the @2x file when the ratio is above 1 and that
// file exists, else path itself.
QString PicturePathFor(const QString& path, qreal ratio);

// The picture at path for a device pixel ratio, with its devicePixelRatio set: its
// deviceIndependentSize() is the 1x picture's size whichever file was loaded. Null when
// neither file loads.
QPixmap LoadPicture(const QString& path, qreal ratio);

// The same at the application's device pixel ratio (1 before the application exists).
QPixmap LoadPicture(const QString& path);

}  // namespace platform
