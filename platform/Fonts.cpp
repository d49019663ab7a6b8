#include "platform/Fonts.h"

#include <QStringList>

namespace platform {
namespace {

// Faces of the same build that Debian ships, tried after the designed family.
QStringList StandIns(const QString& family) {
    if (family.compare(QLatin1String("Verdana"), Qt::CaseInsensitive) == 0) {
        return {QStringLiteral("DejaVu Sans")};
    }
    if (family.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0) {
        return {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")};
    }
    return {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
}

}  // namespace

QFont DesignFont(const QString& family, qreal points, bool bold) {
    QFont font;
    QStringList families{family};
    families << StandIns(family);
    font.setFamilies(families);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

}  // namespace platform
