// Arbitrary bytes as a question base file: the reader must load a question or make a clean
// fatal stop, never crash, hang or read out of bounds.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/FatalStop.h"
#include "engine/RandomDraw.h"
#include "engine/m1.h"

namespace {

// Thrown by the fatal stop handler to unwind out of the reader; the entry point catches it as a
// valid outcome.
struct Stopped {};

class SeededSource final : public m1::RandomSource {
  public:
    // Needs n >= 1, since the distribution requires its lower bound not to exceed the upper one.
    int32_t DrawFromOneTo(int32_t n) override {
        return std::uniform_int_distribution<int32_t>(1, n)(generator);
    }
    std::minstd_rand generator;
};

// Not the owner: SetUpOnce moves the object into the engine and keeps this pointer to reseed it.
SeededSource* source = nullptr;

// The process id in the folder name keeps fuzzers running side by side from overwriting each
// other's base/fuzz.txt.
void SetUpOnce() {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("brivlo-fuzz-reader-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "base");
    std::filesystem::current_path(folder);
    auto owned = std::make_unique<SeededSource>();
    source = owned.get();
    m1::SetRandomSource(std::move(owned));
    m1::SetFatalStopHandler([](const std::string&, int, const std::string&) { throw Stopped{}; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (SetUpOnce(), true);
    (void)ready;
    {
        // The enclosing block closes the stream, so the bytes are on file before TakeQuest opens
        // it.
        std::ofstream out("base/fuzz.txt", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Reseeded for each input, so that a failing input draws the same numbers when replayed alone.
    source->generator.seed(static_cast<unsigned>(size) + 1);
    clsInc reader;
    reader.setRandomAnswers(size % 2 == 0 ? -1 : 0);
    try {
        reader.TakeQuest("base\\fuzz.txt");
        if (reader.WellAnswer() < 1 || reader.WellAnswer() > 4) {
            __builtin_trap();
        }
    } catch (const Stopped&) {
    }
    return 0;
}
