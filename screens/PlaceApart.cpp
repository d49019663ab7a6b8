/*
 * Works out where two windows go on one screen so that the panel leaves chosen controls of the
 * window in view where it can. The QRect overloads are arithmetic alone: PlaceApart tries side by
 * side, then stacked, then opposite corners, and PlaceAtEdges falls back on it when side by side
 * does not fit. The QWidget overloads go through Place, which measures the live widgets, hands
 * their rectangles to the chosen overload and moves both windows.
 */
#include "screens/PlaceApart.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

// Between the two windows, more than any plain border a window manager draws, so that frames
// the windows get only after they are placed do not make them meet.
constexpr int kGap = 16;

int Centred(int start, int room, int length) {
    return start + (room - length) / 2;
}

// The controls count from the window's frame corner, so shifting them by the window's place puts
// them in the panel's screen coordinates.
bool Hides(const QRect& panel, const QPoint& window, const QList<QRect>& keepInView) {
    return std::any_of(keepInView.begin(), keepInView.end(), [&](const QRect& control) {
        return panel.intersects(control.translated(window));
    });
}

}  // namespace

PlacesApart PlaceApart(const QRect& screen, const QSize& window, const QList<QRect>& keepInView,
                       const QSize& panel) {
    const int wide = window.width() + kGap + panel.width();
    if (wide <= screen.width() && std::max(window.height(), panel.height()) <= screen.height()) {
        // On a screen 1920 wide, a window of 800 and a panel of 400 need 1216, so the window
        // starts at 352 and the panel at 1168.
        const int left = Centred(screen.left(), screen.width(), wide);
        return {
            {left, Centred(screen.top(), screen.height(), window.height())},
            {left + window.width() + kGap, Centred(screen.top(), screen.height(), panel.height())}};
    }
    const int high = window.height() + kGap + panel.height();
    if (high <= screen.height() && std::max(window.width(), panel.width()) <= screen.width()) {
        // The panel on top: the window's buttons are along its bottom edge.
        const int top = Centred(screen.top(), screen.height(), high);
        return {
            {Centred(screen.left(), screen.width(), window.width()), top + panel.height() + kGap},
            {Centred(screen.left(), screen.width(), panel.width()), top}};
    }
    // Opposite corners; they overlap in the middle, where the controls are not.
    const QRect windowRoom(screen.topLeft(), screen.size() - window);
    // QRect's right() is left + width - 1, hence the added 1 below: a window 600 wide on a screen
    // 1000 wide from 0 leaves 400, right() is 399, and the window starts at 400 to end flush with
    // the edge.
    const QRect panelRoom(screen.topLeft(), screen.size() - panel);
    const PlacesApart corners[] = {
        {windowRoom.bottomRight() + QPoint(1, 1), panelRoom.topLeft()},
        {windowRoom.topLeft(), panelRoom.bottomRight() + QPoint(1, 1)},
        {QPoint(windowRoom.left(), windowRoom.bottom() + 1),
         QPoint(panelRoom.right() + 1, panelRoom.top())},
        {QPoint(windowRoom.right() + 1, windowRoom.top()),
         QPoint(panelRoom.left(), panelRoom.bottom() + 1)},
    };
    for (const PlacesApart& places : corners) {
        if (!Hides(QRect(places.panel, panel), places.window, keepInView)) {
            return places;
        }
    }
    // Every pair of corners hides some control, so the first pair stands.
    return corners[0];
}

PlacesApart PlaceAtEdges(const QRect& screen, const QSize& window, const QList<QRect>& keepInView,
                         const QSize& panel) {
    if (window.width() + kGap + panel.width() > screen.width() ||
        std::max(window.height(), panel.height()) > screen.height()) {
        return PlaceApart(screen, window, keepInView, panel);
    }
    return {{screen.left(), Centred(screen.top(), screen.height(), window.height())},
            {screen.left() + screen.width() - panel.width(),
             Centred(screen.top(), screen.height(), panel.height())}};
}

namespace {

using Placement = PlacesApart (*)(const QRect&, const QSize&, const QList<QRect>&, const QSize&);

void Place(Placement placement, QWidget* window, const QList<QWidget*>& keepInView,
           QWidget* panel) {
    // The panel's screen decides, and the window is moved there too.
    const QScreen* screen = panel->screen() ? panel->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    QList<QRect> controls;
    for (const QWidget* control : keepInView) {
        controls.append(QRect(control->mapTo(window, QPoint(0, 0)), control->size()));
    }
    // The controls count from the window's frame, where the places are given.
    const QPoint frame = window->geometry().topLeft() - window->frameGeometry().topLeft();
    for (QRect& control : controls) {
        control.translate(frame);
    }
    // move() places a top-level window by its frame, so the sizes passed are frame sizes as well.
    const PlacesApart places =
        placement(screen->availableGeometry(), window->frameGeometry().size(), controls,
                  panel->frameGeometry().size());
    window->move(places.window);
    panel->move(places.panel);
}

}  // namespace

void PlaceApart(QWidget* window, const QList<QWidget*>& keepInView, QWidget* panel) {
    // The Placement parameter type picks the QRect overload here, not this function itself.
    Place(&PlaceApart, window, keepInView, panel);
}

void PlaceAtEdges(QWidget* window, const QList<QWidget*>& keepInView, QWidget* panel) {
    Place(&PlaceAtEdges, window, keepInView, panel);
}
