// The well: Config::width × Config::height cells, each empty or holding one grain. Stored
// column by column, so that walking a column upward walks memory forward.
//
// Beside the grain references the grid keeps what the sand tick and the clear search need,
// in forms they can read without touching the grains: one byte per cell (its colour and
// group mark, or kEmpty), and per column the sets of occupied, loose, group, stacked and
// per-colour cells. Every change of a cell goes through Set, Fall or FallRun, and a grain that
// changes its colour or group mark refreshes its cell, so all of it matches the grains.
// The grid knows a grain only by its reference and the kind the grain gives with it.
//
// It also keeps the cells whose drawing may have changed since the well's view last drew:
// every change of a cell marks it, and a grain marks its own cell whenever its sprite changes.
#pragma once

#include <array>
#include <cstddef>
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

    // A grain's byte: its colour, with kGroupBit while it belongs to the falling group.
    static constexpr uint8_t KindOf(Config::ColorTYPE color, bool inGroup) {
        const auto k = static_cast<uint8_t>(static_cast<uint8_t>(color) & kColorBits);
        return inGroup ? static_cast<uint8_t>(k | kGroupBit) : k;
    }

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

    // Cells that may be drawn differently since the last ForgetChanges.
    const ColumnBits& changed(int32_t x) const { return changed_[static_cast<size_t>(x)]; }
    void MarkChanged(int32_t x, int32_t y) {
        if (Inside(x, y)) changed_[static_cast<size_t>(x)].set(y);
    }
    // Drops the marks and starts a new round, whose number it returns: a reader that finds
    // the round moved on since its own call knows that another reader took marks it missed.
    uint64_t ForgetChanges() {
        changed_.fill({});
        return ++changeRound_;
    }
    uint64_t changeRound() const { return changeRound_; }

    // Puts a grain of the given kind (SandBlock::kind) into a cell, replacing whatever
    // reference the cell held.
    void Set(int32_t x, int32_t y, SandBlock& grain, uint8_t kind);
    // Empties a cell.
    void Set(int32_t x, int32_t y, std::nullptr_t);
    // Empties the cell when it still holds this grain.
    void Release(int32_t x, int32_t y, const SandBlock* grain);
    // The grain in the cell has a new kind (its colour or group mark changed).
    void Refresh(int32_t x, int32_t y, uint8_t kind);
    // Moves the loose grain of (x, y) into the empty cell (nx, y - 1): the falling rule's
    // step, the grid's busiest operation, so it updates only the sets a loose grain is in.
    void Fall(int32_t x, int32_t y, int32_t nx) {
        const size_t from = Index(x, y), to = Index(nx, y - 1);
        const uint8_t kind = kinds_[from];
        const auto c = static_cast<size_t>(x), n = static_cast<size_t>(nx);
        const auto color = static_cast<size_t>(kind & kColorBits);
        cells_[to] = cells_[from];
        cells_[from] = nullptr;
        kinds_[to] = kind;
        kinds_[from] = kEmpty;
        occupied_[c].clear(y);
        occupied_[n].set(y - 1);
        loose_[c].clear(y);
        loose_[n].set(y - 1);
        colored_[color][c].clear(y);
        colored_[color][n].set(y - 1);
        stacked_[c].clear(y);
        changed_[c].set(y);
        changed_[n].set(y - 1);
    }

    // Moves the run of loose grains in rows lo..hi of column x one row down into the free
    // cell below it, all at once: each of them would fall straight down at its turn.
    void FallRun(int32_t x, int32_t lo, int32_t hi);

    void Clear();

private:
    void Mark(int32_t x, int32_t y, uint8_t kind);
    void Unmark(int32_t x, int32_t y, uint8_t kind);

    std::array<SandBlock*, cellCount> cells_;
    std::array<uint8_t, cellCount> kinds_;
    std::array<ColumnBits, width> occupied_, loose_, group_, stacked_, changed_;
    uint64_t changeRound_ = 0;
    std::array<std::array<ColumnBits, width>, kColors> colored_;
};
