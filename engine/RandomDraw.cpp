/*
 * Keeps one replaceable source behind Source(), which SetRandomSource swaps and DrawFromOneTo
 * reads.
 */
#include "engine/RandomDraw.h"

#include <random>

namespace m1 {
namespace {

class SystemRandomSource final : public RandomSource {
  public:
    SystemRandomSource() : generator_(std::random_device{}()) {}
    int32_t DrawFromOneTo(int32_t n) override {
        return std::uniform_int_distribution<int32_t>(1, n)(generator_);
    }

  private:
    std::mt19937 generator_;
};

std::unique_ptr<RandomSource>& Source() {
    // Built on first use, so a draw works without an earlier SetRandomSource call.
    static std::unique_ptr<RandomSource> source = std::make_unique<SystemRandomSource>();
    return source;
}

}  // namespace

void SetRandomSource(std::unique_ptr<RandomSource> source) {
    Source() = source ? std::move(source) : std::make_unique<SystemRandomSource>();
}

int32_t DrawFromOneTo(int32_t n) {
    // The distribution needs n >= 1, so smaller values give 1 without using up a draw.
    return n < 1 ? 1 : Source()->DrawFromOneTo(n);
}

}  // namespace m1
