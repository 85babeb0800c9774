#include "game/SandGrid.h"

#include "game/SandBlock.h"

uint8_t SandGrid::KindOf(const SandBlock& grain) {
    uint8_t k = static_cast<uint8_t>(static_cast<uint8_t>(grain.colorType()) & kColorBits);
    if (grain.inGroup()) k |= kGroupBit;
    return k;
}

void SandGrid::Set(int32_t x, int32_t y, SandBlock* grain) {
    const size_t i = Index(x, y);
    cells_[i] = grain;
    kinds_[i] = grain ? KindOf(*grain) : kEmpty;
}

void SandGrid::Release(int32_t x, int32_t y, const SandBlock* grain) {
    if (Inside(x, y) && at(x, y) == grain) Set(x, y, nullptr);
}

void SandGrid::Refresh(int32_t x, int32_t y) {
    const size_t i = Index(x, y);
    if (cells_[i]) kinds_[i] = static_cast<uint8_t>(KindOf(*cells_[i]) | (kinds_[i] & kStackedBit));
}
