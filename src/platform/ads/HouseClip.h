// The house ad's clip: a small falling-sand demo. Two spouts sweep over a box and pour
// grains of changing colours that tumble into a pile; when the pile grows high, its lower
// rows drain away. It steps at a fixed rate on the clock it is given, so the same seed and
// the same advances always give the same frames. Drawn as one quad per grain.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Renderer.h"

namespace ads {

class HouseClip {
public:
    static constexpr float kStepsPerSecond = 30;

    HouseClip(int columns, int rows);

    void Restart(uint32_t seed);
    void Advance(float seconds);
    // Fills `rect` (output pixels) with the clip's background and its grains.
    void Draw(engine::Renderer& renderer, engine::Rect rect, float tintShift = 0);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    int grains() const { return grains_; }

private:
    void Step();
    void Pour();
    void Drain();
    uint32_t NextRandom();
    uint8_t& At(int x, int y) { return cells_[static_cast<size_t>(y) * columns_ + x]; }

    int columns_;
    int rows_;
    std::vector<uint8_t> cells_;  // 0 empty, else 1 + colour; row 0 at the bottom
    int grains_ = 0;
    int steps_ = 0;
    float pending_ = 0;
    uint32_t random_ = 1;
    std::vector<engine::ColoredRect> quads_;  // reused by every Draw
};

}  // namespace ads
