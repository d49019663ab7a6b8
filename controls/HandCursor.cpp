#include "controls/HandCursor.h"

#include <QPixmap>

#include "platform/Pictures.h"

QCursor HandCursor() {
    const QPixmap hand = platform::LoadPicture(QStringLiteral(":/cursors/hand.png"));
    // Without the picture (a program built without the resources) the system's own hand serves.
    if (hand.isNull()) {
        return QCursor(Qt::PointingHandCursor);
    }
    // The hotspot is given in the picture's own pixels: X takes it as it is, whatever the
    // picture's device pixel ratio, so the 64-pixel hand has its hotspot at (24, 2).
    const qreal ratio = hand.devicePixelRatio();
    return QCursor(hand, qRound(12 * ratio), qRound(1 * ratio));
}
