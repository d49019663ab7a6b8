// The question numbers already drawn from each question file, so that no question comes back
// until every question of its file has been asked once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace m1 {

class DrawnNumbers {
  public:
    // A number from 1 to count that has not been drawn from this file yet, each equally likely;
    // when all have been drawn (or the file now declares another count) it starts afresh.
    int32_t DrawFrom(std::string_view file, int32_t count);

  private:
    struct File {
        int32_t count = 0;
        int32_t drawn = 0;
        std::vector<bool> taken;  // by number, 1..count
    };
    std::unordered_map<std::string, File> files_;
};

}  // namespace m1
