#include "engine/DrawnNumbers.h"

#include "engine/RandomDraw.h"

namespace m1 {

int32_t DrawnNumbers::DrawFrom(std::string_view file, int32_t count) {
    File& record = files_[std::string(file)];
    if (record.count != count || record.drawn >= count) {
        record.count = count;
        record.drawn = 0;
        record.taken.assign(static_cast<size_t>(count) + 1, false);
    }
    // The n-th of the numbers still free, n drawn uniformly.
    int32_t n = DrawFromOneTo(count - record.drawn);
    for (int32_t number = 1; number <= count; ++number) {
        if (!record.taken[static_cast<size_t>(number)] && --n == 0) {
            record.taken[static_cast<size_t>(number)] = true;
            ++record.drawn;
            return number;
        }
    }
    return count;  // not reached while the source keeps to 1..count - drawn
}

}  // namespace m1
