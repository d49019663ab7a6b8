// first_frame_watch: starts a program on $DISPLAY and prints how long, from just before its
// exec, the X server took to receive the first pixels drawn into one of its windows; then ends
// the program. The mark is the same for any X program and needs nothing inside it: every
// top-level window created after the start gets a DAMAGE object, and the first DamageNotify
// is the first frame the server drew. Qt's windows have no background of their own (the
// server paints nothing when they are mapped), so that first damage is the program's own
// first paint reaching the screen.
//
// Usage: first_frame_watch [--timeout-ms N] [--events MS] -- PROGRAM [ARG ...]
//   prints "first_frame_ms 123.456" on standard output; with --events it keeps watching MS
//   milliseconds more and prints every damage event to standard error (to check the mark).
// Exit status 0 with a frame, 1 without one in time, 2 unusable arguments or no display.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

double NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Options {
    int timeoutMs = 20000;
    int eventsMs = 0;
    std::vector<char*> command;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--timeout-ms") == 0 && hasValue) {
            options.timeoutMs = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--events") == 0 && hasValue) {
            options.eventsMs = std::atoi(argv[++i]);
        } else {
            return false;
        }
    }
    for (++i; i < argc; ++i) {
        options.command.push_back(argv[i]);
    }
    options.command.push_back(nullptr);
    return options.command.size() > 1 && options.timeoutMs > 0 && options.eventsMs >= 0;
}

// The client part of a resource id: every window one client creates shares it.
uint32_t ClientBase(const xcb_setup_t* setup, uint32_t id) {
    return id & ~setup->resource_id_mask;
}

// The window manager's client base, when one runs: its frames are not the program's windows.
bool WindowManagerBase(xcb_connection_t* connection, xcb_window_t root, uint32_t& base) {
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
    if (!atom || atom->atom == XCB_ATOM_NONE) {
        std::free(atom);
        return false;
    }
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    std::free(atom);
    const bool found = reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4;
    if (found) {
        base = ClientBase(xcb_get_setup(connection),
                          *static_cast<const uint32_t*>(xcb_get_property_value(reply)));
    }
    std::free(reply);
    return found;
}

void EndChild(pid_t child) {
    kill(child, SIGTERM);
    for (int waited = 0; waited < 200; ++waited) {
        if (waitpid(child, nullptr, WNOHANG) == child) {
            return;
        }
        usleep(10000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(
            stderr,
            "usage: first_frame_watch [--timeout-ms N] [--events MS] -- PROGRAM [ARG ...]\n");
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "first_frame_watch: no X display\n");
        return 2;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "first_frame_watch: the X server has no DAMAGE extension\n");
        return 2;
    }
    std::free(xcb_damage_query_version_reply(
        connection,
        xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_void_cookie_t selected =
        xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &events);
    if (xcb_generic_error_t* error = xcb_request_check(connection, selected)) {
        std::free(error);
        return 2;
    }
    uint32_t wmBase = 0;
    const bool haveWm = WindowManagerBase(connection, root, wmBase);
    const uint32_t ownBase = setup->resource_id_base;

    const double start = NowMs();
    if (options.eventsMs > 0) {
        std::fprintf(stderr, "exec at %.3f ms of CLOCK_MONOTONIC\n", start);
    }
    const pid_t child = fork();
    if (child < 0) {
        return 2;
    }
    if (child == 0) {
        close(xcb_get_file_descriptor(connection));
        execvp(options.command[0], options.command.data());
        std::_Exit(127);
    }

    const int damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
    double first = -1;
    pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        const double now = NowMs();
        const double deadline = first < 0 ? start + options.timeoutMs : first + options.eventsMs;
        if (now >= deadline) {
            break;
        }
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (!event) {
            if (xcb_connection_has_error(connection)) {
                break;
            }
            poll(&fd, 1, static_cast<int>(deadline - now) + 1);
            continue;
        }
        const int type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
            const uint32_t base = ClientBase(setup, created->window);
            if (created->parent == root && base != ownBase && !(haveWm && base == wmBase)) {
                // Input-only windows refuse a damage object; the error is read and dropped.
                xcb_damage_create(connection, xcb_generate_id(connection), created->window,
                                  XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(connection);
            }
        } else if (type == damageEvent) {
            const double at = NowMs();
            const auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            if (first < 0) {
                first = at;
            }
            if (options.eventsMs > 0) {
                std::fprintf(stderr, "damage %+.3f ms window 0x%x area %dx%d+%d+%d\n", at - start,
                             notify->drawable, notify->area.width, notify->area.height,
                             notify->area.x, notify->area.y);
            }
            if (options.eventsMs == 0) {
                std::free(event);
                break;
            }
        }
        std::free(event);
    }
    EndChild(child);
    xcb_disconnect(connection);
    if (first < 0) {
        std::fprintf(stderr, "first_frame_watch: no frame within %d ms\n", options.timeoutMs);
        return 1;
    }
    std::printf("first_frame_ms %.3f\n", first - start);
    return 0;
}
