// The falling group's grains by local cell [i, j] (i from the left, j from the bottom), in a
// box the size of the group's shape image. Fixed storage, so that building, turning and
// holding a group never allocates.
#pragma once

#include <array>
#include <cstdint>

class SandBlock;

class GrainBox {
public:
    static constexpr int32_t kMaxSide = 32;  // shape images are at most 32 × 32 grains

    GrainBox() = default;
    GrainBox(int32_t w, int32_t h) : w_(w), h_(h) { cells_.fill(nullptr); }

    int32_t width() const { return w_; }
    int32_t height() const { return h_; }
    SandBlock*& at(int32_t i, int32_t j) { return cells_[Index(i, j)]; }
    SandBlock* at(int32_t i, int32_t j) const { return cells_[Index(i, j)]; }

private:
    static size_t Index(int32_t i, int32_t j) { return static_cast<size_t>(i * kMaxSide + j); }

    int32_t w_ = 0;
    int32_t h_ = 0;
    std::array<SandBlock*, static_cast<size_t>(kMaxSide) * kMaxSide> cells_{};
};
