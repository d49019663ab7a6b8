#include "platform/WindowHints.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include "platform/X11Connection.h"

namespace platform {
namespace {

enum Wish { kCloseOnly = 1, kPlainBorder = 2, kEmptyTitle = 4 };
constexpr char kWishes[] = "brivloWindowManagerWishes";

#ifdef BRIVLO_X11

using x11::Atom;
using x11::AtomList;

// Openbox drops minimise and maximise for a toolbar and honours no other request for it; the
// other window managers read the Motif hints, which Qt has set already. The types Qt chose stay
// behind it, for whatever else they tell.
void PutToolbarTypeFirst(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_atom_t property = Atom(connection, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t toolbar = Atom(connection, "_NET_WM_WINDOW_TYPE_TOOLBAR");
    std::vector<xcb_atom_t> types{toolbar};
    for (const xcb_atom_t type : AtomList(connection, window, property)) {
        if (type != toolbar) {
            types.push_back(type);
        }
    }
    if (types.size() == 1) {
        types.push_back(Atom(connection, "_NET_WM_WINDOW_TYPE_NORMAL"));
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(types.size()), types.data());
}

void SetBorderOnlyMotifHints(xcb_connection_t* connection, xcb_window_t window) {
    enum : uint32_t { kFunctions = 1, kDecorations = 2 };
    enum : uint32_t { kFuncResize = 2, kFuncMove = 4 };
    enum : uint32_t { kDecorBorder = 2 };
    // flags, functions, decorations, input mode, status
    const uint32_t hints[5] = {kFunctions | kDecorations, kFuncResize | kFuncMove, kDecorBorder, 0,
                               0};
    const xcb_atom_t property = Atom(connection, "_MOTIF_WM_HINTS");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, property, 32, 5,
                        hints);
}

// Qt writes the program's name into _NET_WM_NAME, which window managers prefer to WM_NAME.
void ClearTitle(xcb_connection_t* connection, xcb_window_t window) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom(connection, "_NET_WM_NAME"),
                        Atom(connection, "UTF8_STRING"), 8, 0, nullptr);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, 0, nullptr);
}

void Apply(QWidget* window) {
    xcb_connection_t* connection = x11::Connection();
    if (!connection) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    const int wishes = window->property(kWishes).toInt();
    if (wishes & (kCloseOnly | kPlainBorder)) {
        PutToolbarTypeFirst(connection, id);
    }
    if (wishes & kPlainBorder) {
        SetBorderOnlyMotifHints(connection, id);
    }
    if ((wishes & kEmptyTitle) && window->windowTitle().isEmpty()) {
        ClearTitle(connection, id);
    }
    xcb_flush(connection);
}

#else

void Apply(QWidget*) {}

#endif

// Qt sends a window its show event after it has written the window's properties and before it
// maps it, which is when window managers read them.
class ApplyOnShow final : public QObject {
  public:
    explicit ApplyOnShow(QWidget* window) : QObject(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            Apply(static_cast<QWidget*>(watched));
        }
        return false;
    }
};

void AddWish(QWidget* window, int wish) {
    const int before = window->property(kWishes).toInt();
    window->setProperty(kWishes, before | wish);
    if (before == 0) {
        new ApplyOnShow(window);
    }
}

}  // namespace

void OfferCloseOnly(QWidget* window) {
    AddWish(window, kCloseOnly);
}

void OfferPlainBorder(QWidget* window) {
    AddWish(window, kPlainBorder);
}

void KeepTitleEmpty(QWidget* window) {
    AddWish(window, kEmptyTitle);
}

}  // namespace platform
