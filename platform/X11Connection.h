// The game's own few requests to the X server, beside Qt's (window hints, the window manager's
// move). Present only where the game runs on X; elsewhere X11Connection() gives nothing.
#pragma once

#include <QtGui/qtguiglobal.h>

#if defined(BRIVLO_HAVE_XCB) && QT_CONFIG(xcb)
#define BRIVLO_X11 1
#include <xcb/xcb.h>

#include <vector>

namespace platform::x11 {

// Qt's connection to the X server, or nullptr when the program does not run on X.
xcb_connection_t* Connection();

xcb_atom_t Atom(xcb_connection_t* connection, const char* name);

// The atoms a window's property of type ATOM holds, in order.
std::vector<xcb_atom_t> AtomList(xcb_connection_t* connection, xcb_window_t window,
                                 xcb_atom_t property);

// The root window of the first screen.
xcb_window_t Root(xcb_connection_t* connection);

// True while a window manager runs that says it supports the EWMH request of that name.
bool WindowManagerSupports(xcb_connection_t* connection, const char* request);

}  // namespace platform::x11

#endif
