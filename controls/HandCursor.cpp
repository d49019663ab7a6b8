#include "controls/HandCursor.h"

#include <QPixmap>

QCursor HandCursor() {
    const QPixmap hand(QStringLiteral(":/cursors/hand.png"));
    // Without the picture (a program built without the resources) the system's own hand serves.
    return hand.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(hand, 12, 1);
}
