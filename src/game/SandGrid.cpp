/*
 * Keeps the well as two cell arrays, grains and kind bytes, plus bit sets per column that must
 * agree with them. Set and Refresh unmark a cell with its old kind and then mark it with the new
 * one, while FallRun shifts a whole run at once. The grains' own x and y are not changed here.
 */
#include "game/SandGrid.h"

#include <algorithm>

namespace {

constexpr uint8_t kStatic = static_cast<uint8_t>(Config::ColorTYPE::Static);

}  // namespace

void SandGrid::Mark(int32_t x, int32_t y, uint8_t kind) {
    kinds_[Index(x, y)] = kind;
    if (kind == kEmpty) return;
    const auto col = static_cast<size_t>(x);
    occupied_[col].set(y);
    const uint8_t color = kind & kColorBits;
    if (color < kColors) colored_[color][col].set(y);
    if (kind & kGroupBit) group_[col].set(y);
    else if (color != kStatic) loose_[col].set(y);
}

// The old kind selects the colour set to clear. Mark only adds bits, so this has to run before it.
void SandGrid::Unmark(int32_t x, int32_t y, uint8_t kind) {
    kinds_[Index(x, y)] = kEmpty;
    const auto col = static_cast<size_t>(x);
    stacked_[col].clear(y);
    changed_[col].set(y);
    if (kind == kEmpty) return;
    occupied_[col].clear(y);
    const uint8_t color = kind & kColorBits;
    if (color < kColors) colored_[color][col].clear(y);
    group_[col].clear(y);
    loose_[col].clear(y);
}

void SandGrid::Set(int32_t x, int32_t y, SandBlock& grain, uint8_t kind) {
    const size_t i = Index(x, y);
    Unmark(x, y, kinds_[i]);
    cells_[i] = &grain;
    Mark(x, y, kind);
}

void SandGrid::Set(int32_t x, int32_t y, std::nullptr_t) {
    const size_t i = Index(x, y);
    Unmark(x, y, kinds_[i]);
    cells_[i] = nullptr;
}

void SandGrid::Release(int32_t x, int32_t y, const SandBlock* grain) {
    if (Inside(x, y) && at(x, y) == grain) Set(x, y, nullptr);
}

void SandGrid::Refresh(int32_t x, int32_t y, uint8_t kind) {
    const size_t i = Index(x, y);
    if (!cells_[i]) return;
    // Unmark drops the stacked bit, but a new colour or group mark does not move the grain.
    const bool wasStacked = stacked(x, y);
    Unmark(x, y, kinds_[i]);
    Mark(x, y, kind);
    if (wasStacked) MarkStacked(x, y);
}

// With lo 5 and hi 7 the run ends up in rows 4 to 6 and row 7 becomes empty. Row lo - 1 must exist
// and be free, as it is overwritten. The run may hold loose grains only, since group_ is not
// shifted.
void SandGrid::FallRun(int32_t x, int32_t lo, int32_t hi) {
    const size_t from = Index(x, lo);
    const auto n = static_cast<size_t>(hi - lo + 1);
    std::copy(cells_.begin() + static_cast<long>(from), cells_.begin() + static_cast<long>(from + n),
              cells_.begin() + static_cast<long>(from - 1));
    std::copy(kinds_.begin() + static_cast<long>(from), kinds_.begin() + static_cast<long>(from + n),
              kinds_.begin() + static_cast<long>(from - 1));
    cells_[from + n - 1] = nullptr;
    kinds_[from + n - 1] = kEmpty;
    const auto c = static_cast<size_t>(x);
    const ColumnBits range = ColumnBits::Range(lo, hi);
    occupied_[c].ShiftRangeDown(range);
    loose_[c].ShiftRangeDown(range);
    for (auto& perColor : colored_) perColor[c].ShiftRangeDown(range);
    const ColumnBits moved = ColumnBits::Range(lo - 1, hi);
    stacked_[c] = stacked_[c].AndNot(moved);
    changed_[c] |= moved;
}

void SandGrid::Clear() {
    cells_.fill(nullptr);
    kinds_.fill(kEmpty);
    for (auto* sets : {&occupied_, &loose_, &group_, &stacked_})
        for (ColumnBits& b : *sets) b = {};
    changed_.fill(ColumnBits::AllRows());
    for (auto& perColor : colored_)
        for (ColumnBits& b : perColor) b = {};
}
