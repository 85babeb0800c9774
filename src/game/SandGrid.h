// The well: Config::width × Config::height cells, each empty or holding one grain. Stored
// column by column, so that walking a column upward walks memory forward.
//
// Beside the grain references the grid keeps what the sand tick and the clear search need,
// in forms they can read without touching the grains: one byte per cell (its colour and
// group mark, or kEmpty), and per column the sets of occupied, loose, group, stacked and
// per-colour cells. Every change of a cell goes through Set or Move, and a grain that
// changes its colour or group mark refreshes its cell, so all of it matches the grains.
#pragma once

#include <array>
#include <cstdint>

#include "game/ColumnBits.h"
#include "game/Config.h"

class SandBlock;

class SandGrid {
public:
    static constexpr int32_t width = Config::width;
    static constexpr int32_t height = Config::height;
    static constexpr size_t cellCount = static_cast<size_t>(width) * height;
    static constexpr int kColors = 5;  // the four sand colours and Static

    static constexpr uint8_t kEmpty = 0xFF;
    static constexpr uint8_t kColorBits = 0x0F;
    static constexpr uint8_t kGroupBit = 0x10;

    SandGrid() { Clear(); }

    static bool Inside(int32_t x, int32_t y) { return x >= 0 && x < width && y >= 0 && y < height; }
    static size_t Index(int32_t x, int32_t y) {
        return static_cast<size_t>(x) * static_cast<size_t>(height) + static_cast<size_t>(y);
    }

    SandBlock* at(int32_t x, int32_t y) const { return cells_[Index(x, y)]; }
    // Null outside the grid.
    SandBlock* Get(int32_t x, int32_t y) const { return Inside(x, y) ? at(x, y) : nullptr; }
    SandBlock* cell(size_t index) const { return cells_[index]; }
    uint8_t kind(int32_t x, int32_t y) const { return kinds_[Index(x, y)]; }
    const uint8_t* kinds() const { return kinds_.data(); }

    // Column sets.
    const ColumnBits& occupied(int32_t x) const { return occupied_[static_cast<size_t>(x)]; }
    const ColumnBits& loose(int32_t x) const { return loose_[static_cast<size_t>(x)]; }
    const ColumnBits& group(int32_t x) const { return group_[static_cast<size_t>(x)]; }
    const ColumnBits& colored(int color, int32_t x) const {
        return colored_[static_cast<size_t>(color)][static_cast<size_t>(x)];
    }
    // Loose grains that found no free cell at their last tick.
    bool stacked(int32_t x, int32_t y) const { return stacked_[static_cast<size_t>(x)].test(y); }
    void MarkStacked(int32_t x, const ColumnBits& rows) { stacked_[static_cast<size_t>(x)] |= rows; }
    void MarkStacked(int32_t x, int32_t y) { stacked_[static_cast<size_t>(x)].set(y); }

    // Puts a grain (or nothing) into a cell, replacing whatever reference the cell held.
    void Set(int32_t x, int32_t y, SandBlock* grain);
    // Empties the cell when it still holds this grain.
    void Release(int32_t x, int32_t y, const SandBlock* grain);
    // Re-reads the colour and group mark of the grain in the cell.
    void Refresh(int32_t x, int32_t y);
    // Moves the grain of (x, y) into the empty cell (nx, ny) (the falling rule's step).
    void Move(int32_t x, int32_t y, int32_t nx, int32_t ny);

    void Clear();

private:
    static uint8_t KindOf(const SandBlock& grain);
    void Mark(int32_t x, int32_t y, uint8_t kind);
    void Unmark(int32_t x, int32_t y, uint8_t kind);

    std::array<SandBlock*, cellCount> cells_;
    std::array<uint8_t, cellCount> kinds_;
    std::array<ColumnBits, width> occupied_, loose_, group_, stacked_;
    std::array<std::array<ColumnBits, width>, kColors> colored_;
};
