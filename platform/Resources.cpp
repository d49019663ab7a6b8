#include "platform/Resources.h"

#include <QFile>

namespace platform {

QPixmap LoadResPicture(int id) {
    return QPixmap(QStringLiteral(":/bitmaps/%1.png").arg(id));
}

QPixmap WindowPicture(const QString& name) {
    return QPixmap(QStringLiteral(":/pictures/%1.png").arg(name));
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
