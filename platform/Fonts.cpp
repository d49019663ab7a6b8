#include "platform/Fonts.h"

#include <QFontDatabase>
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

QFont FontOf(const QStringList& families, qreal points, bool bold) {
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Whether the font database lists the family; it names a family that more than one foundry
// makes "Family [Foundry]".
bool IsInstalled(const QStringList& installed, const QString& family) {
    for (const QString& entry : installed) {
        const qsizetype foundry = entry.indexOf(QLatin1String(" ["));
        if (QStringView(entry)
                .left(foundry < 0 ? entry.size() : foundry)
                .compare(family, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

QFont DesignFont(const QString& family, qreal points, bool bold) {
    QStringList families{family};
    families << StandIns(family);
    return FontOf(families, points, bold);
}

QFont InstalledDesignFont(const QString& family, qreal points, bool bold) {
    QStringList families{family};
    families << StandIns(family);
    const QStringList installed = QFontDatabase::families();
    for (const QString& candidate : families) {
        if (IsInstalled(installed, candidate)) {
            return FontOf({candidate}, points, bold);
        }
    }
    return FontOf(families, points, bold);
}

}  // namespace platform
