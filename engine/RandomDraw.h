// Every random draw of the game goes through one source, seeded once, so tests can script it.
#pragma once

#include <cstdint>
#include <memory>

namespace m1 {

class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // A whole number from 1 to n (n >= 1), every value equally likely.
    virtual int32_t DrawFromOneTo(int32_t n) = 0;
};

// Installs a source; nullptr restores the default generator (seeded once from the system).
void SetRandomSource(std::unique_ptr<RandomSource> source);

int32_t DrawFromOneTo(int32_t n);

}  // namespace m1
