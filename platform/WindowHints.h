// What window managers are to offer on the game's windows, where Qt's window flags cannot say
// it. The flags give an X window manager the Motif hints, but openbox takes a window's minimise
// and maximise buttons from the window type alone, the Motif hints cannot ask for a border
// without a title bar through Qt, and Qt names a window with an empty title after the program.
// Each call adds to what is set on the window each time it is shown, before it is mapped.
// Elsewhere than on X they change nothing.
#pragma once

class QWidget;

namespace platform {

// A title bar with a close button only: no minimise and no maximise, by any window manager.
void OfferCloseOnly(QWidget* window);

// A plain border, resizable, with no title bar and no buttons at all.
void OfferPlainBorder(QWidget* window);

// An empty window title stays empty, where Qt would show the program's name.
void KeepTitleEmpty(QWidget* window);

}  // namespace platform
