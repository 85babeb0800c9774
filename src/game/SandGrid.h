// The well: Config::width × Config::height cells, each empty or holding one grain. Stored
// column by column, so that walking a column upward walks memory forward.
#pragma once

#include <array>
#include <cstdint>

#include "game/Config.h"

class SandBlock;

class SandGrid {
public:
    static constexpr int32_t width = Config::width;
    static constexpr int32_t height = Config::height;

    static bool Inside(int32_t x, int32_t y) { return x >= 0 && x < width && y >= 0 && y < height; }

    SandBlock*& at(int32_t x, int32_t y) { return cells_[Index(x, y)]; }
    SandBlock* at(int32_t x, int32_t y) const { return cells_[Index(x, y)]; }
    // Null outside the grid.
    SandBlock* Get(int32_t x, int32_t y) const { return Inside(x, y) ? at(x, y) : nullptr; }

    void Clear() { cells_.fill(nullptr); }

private:
    static size_t Index(int32_t x, int32_t y) {
        return static_cast<size_t>(x) * static_cast<size_t>(height) + static_cast<size_t>(y);
    }
    std::array<SandBlock*, static_cast<size_t>(width) * height> cells_{};
};
