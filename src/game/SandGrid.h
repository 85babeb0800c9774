// The well: Config::width × Config::height cells, each empty or holding one grain. Stored
// column by column, so that walking a column upward walks memory forward.
//
// Beside each cell's grain the grid keeps one byte that says what the cell holds (empty, or
// the grain's colour with its group and stacked marks). The sand tick and the clear search
// run on these 20,000 bytes alone and touch a grain only when it moves, so they stay in the
// processor's cache. Every change of a cell goes through Set, and a grain that changes its
// colour or group mark refreshes its cell, so the bytes always match the grains.
#pragma once

#include <array>
#include <cstdint>

#include "game/Config.h"

class SandBlock;

class SandGrid {
public:
    static constexpr int32_t width = Config::width;
    static constexpr int32_t height = Config::height;
    static constexpr size_t cellCount = static_cast<size_t>(width) * height;

    // Cell bytes: the colour in the low bits, then the marks; kEmpty for no grain.
    static constexpr uint8_t kEmpty = 0xFF;
    static constexpr uint8_t kColorBits = 0x0F;
    static constexpr uint8_t kGroupBit = 0x10;
    static constexpr uint8_t kStackedBit = 0x20;

    SandGrid() { Clear(); }

    static bool Inside(int32_t x, int32_t y) { return x >= 0 && x < width && y >= 0 && y < height; }
    static size_t Index(int32_t x, int32_t y) {
        return static_cast<size_t>(x) * static_cast<size_t>(height) + static_cast<size_t>(y);
    }

    SandBlock* at(int32_t x, int32_t y) const { return cells_[Index(x, y)]; }
    // Null outside the grid.
    SandBlock* Get(int32_t x, int32_t y) const { return Inside(x, y) ? at(x, y) : nullptr; }
    uint8_t kind(int32_t x, int32_t y) const { return kinds_[Index(x, y)]; }
    const uint8_t* kinds() const { return kinds_.data(); }

    // Puts a grain (or nothing) into a cell, replacing whatever reference the cell held.
    void Set(int32_t x, int32_t y, SandBlock* grain);
    // Empties the cell when it still holds this grain.
    void Release(int32_t x, int32_t y, const SandBlock* grain);
    // Re-reads the colour and group mark of the grain in the cell.
    void Refresh(int32_t x, int32_t y);
    void MarkStacked(size_t index) { kinds_[index] |= kStackedBit; }
    // Moves the grain of cell `from` into the empty cell `to` (the falling rule's step).
    void Move(size_t from, size_t to) {
        cells_[to] = cells_[from];
        kinds_[to] = static_cast<uint8_t>(kinds_[from] & ~kStackedBit);
        cells_[from] = nullptr;
        kinds_[from] = kEmpty;
    }
    SandBlock* cell(size_t index) const { return cells_[index]; }

    void Clear() {
        cells_.fill(nullptr);
        kinds_.fill(kEmpty);
    }

private:
    static uint8_t KindOf(const SandBlock& grain);

    std::array<SandBlock*, cellCount> cells_;
    std::array<uint8_t, cellCount> kinds_;
};
