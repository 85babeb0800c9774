// Counters of a game (score, clears, grains per combo rank) are signed 32-bit numbers, and a
// resumed game can bring any value the save file reader takes: they stop at the end of the
// range instead of wrapping round (which would also be undefined behaviour).
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

inline int32_t SaturatedAdd(int32_t value, int64_t add) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(int64_t{value} + add, lo, hi));
}
