#pragma once
// A day as FAT and the lists hold it: the years since 1980 in bits 9 to 15,
// the month in bits 5 to 8, the day in bits 0 to 4. Written out here, apart
// from the program's own conversion, so that the two cannot share a mistake.
#include <cstdint>

namespace bw::test {

inline std::uint16_t dateWord(int year, int month, int day) {
    return static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}

}  // namespace bw::test
