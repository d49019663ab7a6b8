// The lifecycle of the game's windows, kept in one place: a window is created from its design
// state when it is first loaded or shown, Unload closes and destroys it (its Form_Unload may
// cancel), and the next show creates a fresh one with its fields at zero. Windows name each
// other only by their names, so each window's file registers itself with BRIVLO_REGISTER_FORM.
#pragma once

#include <QString>
#include <functional>

#include "platform/Form.h"

namespace platform::forms {

using Factory = std::function<Form*()>;

bool Register(const QString& name, Factory factory);

// The loaded window of that name, or nullptr.
Form* Find(const QString& name);

// The loaded window, created (and its Form_Load run) when there is none.
Form* Load(const QString& name);

// Loads the window if needed, then shows it modelessly and brings it forward.
Form* Show(const QString& name);

// Shows the program's first window as Show does, but brings it forward only after it has drawn
// its first frame, then runs afterFirstFrame: a window that opens on an empty desktop is on top
// already, and the X requests that raise and focus it wait on the server's replies, which
// delayed that frame.
Form* ShowFirst(const QString& name, std::function<void()> afterFirstFrame);

// Shows the window with its window state minimised.
Form* ShowMinimized(const QString& name);

// Closes the window through its Form_Unload; false when Form_Unload cancelled.
bool Unload(Form* form);

// The game program ends when its last window has closed; main() switches this on (tests
// leave it off, so that closing a window never ends the test run).
void SetQuitWhenLastWindowCloses(bool on);

// True while a window of the game is on screen (minimised ones count; menus do not).
bool AnyWindowIsOpen();

// Called by a window that has closed: it is no longer loaded. After the last window of the
// game has gone, the program ends.
void Forget(Form* form);

}  // namespace platform::forms

#define BRIVLO_REGISTER_FORM(Type)                                                           \
    [[maybe_unused]] static const bool Type##RegisteredAsForm = ::platform::forms::Register( \
        QStringLiteral(#Type), [] { return static_cast<::platform::Form*>(new Type); })
