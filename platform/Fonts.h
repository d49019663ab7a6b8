// Fonts of the windows' designs, asked for by family with a close face of this machine behind.
#pragma once

#include <QFont>

namespace platform {

// family as designed ("Verdana", "MS Sans Serif", "Courier New"), size in points.
QFont DesignFont(const QString& family, qreal points, bool bold = false);

// The same face as DesignFont, asked for by the one family of it that this machine has: the
// designed one, else the first stand-in installed. Qt then finds the face at once, where for a
// family it lacks it first asks fontconfig for the fallbacks of each script drawn, and for every
// family behind it the fallbacks once more. For the windows that must show fast; the fallbacks
// of a glyph the face lacks are still found when it is drawn. Where none of the families is
// installed it is DesignFont itself.
QFont InstalledDesignFont(const QString& family, qreal points, bool bold = false);

}  // namespace platform
