// Whether the game has a screen to open its windows on. Without one (a session over ssh) Qt
// would end the game with an abort, after the launcher had already prepared the folder.
#pragma once

namespace launcher {

// What the process's environment says about the screen; each value may be null.
struct DisplayEnvironment {
    const char* display = nullptr;         // DISPLAY
    const char* waylandDisplay = nullptr;  // WAYLAND_DISPLAY
    const char* platform = nullptr;        // QT_QPA_PLATFORM, the one Qt is told to use

    static DisplayEnvironment OfThisProcess();
};

// A window system to reach, or a Qt platform chosen that needs none (offscreen, a frame buffer).
bool GameHasDisplay(const DisplayEnvironment& environment);

// A screen someone looks at: an X or Wayland display, not Qt's offscreen or minimal platform.
bool SomeoneSeesWindows(const DisplayEnvironment& environment);

}  // namespace launcher
