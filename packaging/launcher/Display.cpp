/*
 * Decides from three environment variables alone, without connecting to anything, whether windows
 * can be opened or seen. Both public questions cut the options off the platform name, settle some
 * platforms by name and leave the others to ReachesWindowSystem.
 */
#include "packaging/launcher/Display.h"

#include <cstdlib>
#include <string_view>

namespace launcher {

namespace {

bool Set(const char* value) {
    return value != nullptr && value[0] != '\0';
}

// The platform's name without its options ("xcb:nograb" is xcb); empty when none is chosen.
std::string_view PlatformName(const char* platform) {
    if (!Set(platform)) {
        return {};
    }
    const std::string_view whole(platform);
    // Without a colon find gives npos, and substr then takes the whole name.
    return whole.substr(0, whole.find(':'));
}

bool ReachesWindowSystem(const DisplayEnvironment& environment) {
    const std::string_view platform = PlatformName(environment.platform);
    if (platform == "xcb") {
        return Set(environment.display);
    }
    if (platform.starts_with("wayland")) {
        return Set(environment.waylandDisplay);
    }
    // No platform is chosen, or one with no rule above: either display will do.
    return Set(environment.display) || Set(environment.waylandDisplay);
}

}  // namespace

DisplayEnvironment DisplayEnvironment::OfThisProcess() {
    // These pointers belong to the environment, so a later setenv or putenv may invalidate them.
    return {std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), std::getenv("QT_QPA_PLATFORM")};
}

bool GameHasDisplay(const DisplayEnvironment& environment) {
    const std::string_view platform = PlatformName(environment.platform);
    if (!platform.empty() && platform != "xcb" && !platform.starts_with("wayland")) {
        return true;  // offscreen, eglfs, linuxfb, vnc...: Qt needs no window system for them
    }
    return ReachesWindowSystem(environment);
}

bool SomeoneSeesWindows(const DisplayEnvironment& environment) {
    const std::string_view platform = PlatformName(environment.platform);
    if (platform == "offscreen" || platform == "minimal") {
        return false;
    }
    return ReachesWindowSystem(environment);
}

}  // namespace launcher
