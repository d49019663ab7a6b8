// Where a window and a message panel go on one screen when both are to be seen at once, as the
// title screen and the winner's panel after a won game: the panel hides none of the window's
// controls that must stay in view.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

struct PlacesApart {
    QPoint window;  // top left corners, frames included
    QPoint panel;
};

// Side by side, the pair centred on the screen, when the screen is wide enough for both; else
// one above the other; else in opposite corners, the first pairing of corners that leaves every
// rectangle of keepInView (relative to the window's top left) clear of the panel.
PlacesApart PlaceApart(const QRect& screen, const QSize& window, const QList<QRect>& keepInView,
                       const QSize& panel);

// Side by side at the two edges of the screen, each centred in height, when the screen is wide
// enough for both: the middle of the screen, where the modal boxes come up, stays clear of the
// panel. Else as PlaceApart.
PlacesApart PlaceAtEdges(const QRect& screen, const QSize& window, const QList<QRect>& keepInView,
                         const QSize& panel);

// Moves window and panel, both shown or about to be, so: on the screen the panel is on, with
// the frames the window manager gave them. keepInView are children of window.
void PlaceApart(QWidget* window, const QList<QWidget*>& keepInView, QWidget* panel);
// The same with PlaceAtEdges.
void PlaceAtEdges(QWidget* window, const QList<QWidget*>& keepInView, QWidget* panel);
