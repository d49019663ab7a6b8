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
    // Made before the QApplication. It first sets the program's locale from the environment, as
    // QApplication does, so that fontconfig reads its files under the locale the program keeps
    // (it reads their numbers with the locale's decimal point).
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
