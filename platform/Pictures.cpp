#include "platform/Pictures.h"

#include <QFileInfo>
#include <QGuiApplication>

namespace platform {

namespace {

constexpr qreal kTwice = 2;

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
    QPixmap picture(file);
    if (file != path) {
        if (!picture.isNull()) {
            // Qt marks a file named @2x so itself, but not when QT_HIGHDPI_DISABLE_2X_IMAGE_LOADING
            // is set; the picture paints at the 1x size either way.
            picture.setDevicePixelRatio(kTwice);
            return picture;
        }
        picture = QPixmap(path);  // a @2x file that does not load: the 1x one serves
    }
    return picture;
}

QPixmap LoadPicture(const QString& path) {
    return LoadPicture(path, qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0);
}

}  // namespace platform
