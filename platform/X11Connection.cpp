/*
 * Queries the X server over the connection Qt already holds. Each query sends a request, then
 * blocks until its reply arrives; the reply is heap memory freed here, and free accepts the null
 * of a failed one. WindowManagerSupports combines Root, Atom and AtomList.
 */
#include "platform/X11Connection.h"

#ifdef BRIVLO_X11

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform::x11 {

xcb_connection_t* Connection() {
    // Null before the application object exists, and on a Qt platform other than X11.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    // The 0 has the server create an unknown atom, so XCB_ATOM_NONE here means the request failed.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

std::vector<xcb_atom_t> AtomList(xcb_connection_t* connection, xcb_window_t window,
                                 xcb_atom_t property) {
    // Reads at most 1024 atoms; a property of another type comes back without a value, giving an
    // empty list.
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::vector<xcb_atom_t> atoms;
    if (reply && reply->format == 32) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The length counts bytes: 12 bytes are 3 atoms.
        atoms.assign(values, values + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return atoms;
}

xcb_window_t Root(xcb_connection_t* connection) {
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    return screens.rem > 0 ? screens.data->root : xcb_window_t{XCB_WINDOW_NONE};
}

bool WindowManagerSupports(xcb_connection_t* connection, const char* request) {
    const xcb_window_t root = Root(connection);
    // A window manager that has gone may leave its list behind, but not its check window.
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        connection, 0, root, Atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    // One window id is 4 bytes; a missing property has format 0.
    const bool managed = reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4;
    std::free(reply);
    if (!managed) {
        return false;
    }
    const std::vector<xcb_atom_t> supported =
        AtomList(connection, root, Atom(connection, "_NET_SUPPORTED"));
    return std::find(supported.begin(), supported.end(), Atom(connection, request)) !=
           supported.end();
}

}  // namespace platform::x11

#endif
