// The tier file the benchmarks read: questions of ordinary length in Windows-1251, numbered
// 1 to count, each with its four answers and its blank line. Files written with other offsets
// hold no question of each other.
#pragma once

#include <filesystem>
#include <fstream>

namespace bench {

inline void WriteOrdinaryTierFile(const std::filesystem::path& file, int count, int offset = 0) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << count << "\r\n";
    for (int k = 1; k <= count; ++k) {
        out << k << ". \xC2\xEE\xEF\xF0\xEE\xF1 \xED\xEE\xEC\xE5\xF0 " << k + offset
            << " \xEE \xF7\xB8\xEC-\xF2\xEE \xE2\xE0\xE6\xED\xEE\xEC?\r\n"
            << "\xCE\xF2\xE2\xE5\xF2 \xEE\xE4\xE8\xED\r\n"
            << ">\xCE\xF2\xE2\xE5\xF2 \xE4\xE2\xE0\r\n"
            << "\xCE\xF2\xE2\xE5\xF2 \xF2\xF0\xE8\r\n"
            << "\xCE\xF2\xE2\xE5\xF2 \xF7\xE5\xF2\xFB\xF0\xE5\r\n"
            << "\r\n";
    }
}

}  // namespace bench
