#include "platform/Resources.h"

#include <QFile>

#include "platform/Pictures.h"

namespace platform {

QPixmap LoadResPicture(int id) {
    return LoadPicture(QStringLiteral(":/bitmaps/%1.png").arg(id));
}

QPixmap WindowPicture(const QString& name) {
    return LoadPicture(QStringLiteral(":/pictures/%1.png").arg(name));
}

QIcon ProgramIcon() {
    // Each size read as a picture: QIcon::addFile would ask every image plugin about the file.
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        icon.addPixmap(LoadPicture(QStringLiteral(":/icons/brivlo-%1.png").arg(size), 1));
    }
    return icon;
}

QString LoadResString(int id) {
    QFile file(QStringLiteral(":/strings/%1.txt").arg(id));
    if (!file.open(QIODevice::ReadOnly)) {
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

int ProgramRevision() {
    return BRIVLO_VERSION_REVISION;
}

}  // namespace platform
