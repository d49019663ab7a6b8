#include "engine/FatalStop.h"

#include <cstdio>
#include <cstdlib>

namespace m1 {
namespace {

FatalStopHandler& Handler() {
    static FatalStopHandler handler;
    return handler;
}

}  // namespace

void SetFatalStopHandler(FatalStopHandler handler) {
    Handler() = std::move(handler);
}

void FatalStop(const std::string& text, int style, const std::string& title) {
    if (Handler()) {
        Handler()(text, style, title);
    } else {
        std::fprintf(stderr, "%s\n%s\n", title.c_str(), text.c_str());
    }
    // A handler that returned still must not let the game go on with bad data; the status
    // says the program failed.
    std::fflush(nullptr);
    std::_Exit(1);
}

}  // namespace m1
