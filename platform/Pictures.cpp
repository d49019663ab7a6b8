#include "platform/Pictures.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>

namespace platform {

namespace {

constexpr qreal kTwice = 2;

// The pictures are files of the format their names say (NAME.png): read so, Qt does not load
// every image plugin of the system first to ask each whether it knows the contents, which
// costs more than reading a picture and, for the title screen's logo, delays its first frame.
QPixmap ReadPicture(const QString& file) {
    QImageReader reader(file, QFileInfo(file).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

}  // namespace

QString TwicePicturePath(const QString& path) {
    // The suffix goes before the file name's extension, not before a dot in a folder's name.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype at = dot > slash ? dot : path.size();
    return path.left(at) + QStringLiteral("@2x") + path.mid(at);
}

QString PicturePathFor(const QString& path, qreal ratio) {
    if (ratio > 1) {
        const QString twice = TwicePicturePath(path);
        if (QFileInfo::exists(twice)) {
            return twice;
        }
    }
    return path;
}

QPixmap LoadPicture(const QString& path, qreal ratio) {
    const QString file = PicturePathFor(path, ratio);
    QPixmap picture = ReadPicture(file);
    if (file != path) {
        if (!picture.isNull()) {
            // Qt marks a file named @2x so itself, but not when QT_HIGHDPI_DISABLE_2X_IMAGE_LOADING
            // is set; the picture paints at the 1x size either way.
            picture.setDevicePixelRatio(kTwice);
            return picture;
        }
        picture = ReadPicture(path);  // a @2x file that does not load: the 1x one serves
    }
    return picture;
}

QPixmap LoadPicture(const QString& path) {
    return LoadPicture(path, qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0);
}

}  // namespace platform
