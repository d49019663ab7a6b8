#include "platform/FontsReadAhead.h"

#include <clocale>
#include <system_error>

#ifdef BRIVLO_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace platform {

FontsReadAhead::FontsReadAhead() {
#ifdef BRIVLO_HAVE_FONTCONFIG
    std::setlocale(LC_ALL, "");
    try {
        // FcInit sets up fontconfig's default configuration once; Qt's own call finds it made.
        reader_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // Without a thread Qt sets fontconfig up when it first needs a font, as it always did.
    }
#endif
}

FontsReadAhead::~FontsReadAhead() {
    Wait();
}

void FontsReadAhead::Wait() {
    if (reader_.joinable()) {
        reader_.join();
    }
}

}  // namespace platform
