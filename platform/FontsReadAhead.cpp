#include "platform/FontsReadAhead.h"

#include <locale.h>
#include <system_error>

#ifdef BRIVLO_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace platform {

FontsReadAhead::FontsReadAhead() {
#ifdef BRIVLO_HAVE_FONTCONFIG
    try {
        reader_ = std::thread([] {
            // The locale the program will keep, as a locale of this thread alone: QApplication
            // sets the process's locale meanwhile, which a thread reading under that one could
            // meet half changed.
            const locale_t own = ::newlocale(LC_ALL_MASK, "", nullptr);
            const locale_t before = own ? ::uselocale(own) : nullptr;
            // FcInit sets up fontconfig's default configuration once; Qt's own call finds it
            // made.
            FcInit();
            if (own) {
                ::uselocale(before);
                ::freelocale(own);
            }
        });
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
