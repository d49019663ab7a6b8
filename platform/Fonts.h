// Fonts of the windows' designs, asked for by family with a close face of this machine behind.
#pragma once

#include <QFont>

namespace platform {

// family as designed ("Verdana", "MS Sans Serif", "Courier New"), size in points.
QFont DesignFont(const QString& family, qreal points, bool bold = false);

}  // namespace platform
