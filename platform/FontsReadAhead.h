// Fontconfig sets itself up the first time the program looks up a font: it reads all of its
// configuration files and the font caches, the largest single piece of the title screen's start
// (a third of its work). FontsReadAhead does that on a thread of its own while the application
// object connects to the display; Qt's first font lookup then finds fontconfig ready. Where the
// game is built without fontconfig it does nothing.
#pragma once

#include <thread>

namespace platform {

class FontsReadAhead {
  public:
    // Made before the QApplication. The thread reads under the locale the environment gives, the
    // one QApplication sets for the program (fontconfig reads numbers with the locale's decimal
    // point), as a locale of its own, so the process's locale may change meanwhile.
    FontsReadAhead();
    ~FontsReadAhead();
    FontsReadAhead(const FontsReadAhead&) = delete;
    FontsReadAhead& operator=(const FontsReadAhead&) = delete;

    // Returns once fontconfig is set up (at once when it was, or when no thread could be had).
    void Wait();

  private:
    std::thread reader_;
};

}  // namespace platform
