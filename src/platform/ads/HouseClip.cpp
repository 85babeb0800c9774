/*
 * Simulates falling sand on a grid of cells and draws it as coloured quads. Advance turns seconds
 * into whole steps, and each step moves the grains, pours new ones at the top and drains the
 * bottom when the box is too full. grains_ must equal the number of nonzero cells: pouring raises
 * it, draining lowers it, and moving a grain leaves it alone.
 */
#include "platform/ads/HouseClip.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ads {

namespace {

constexpr engine::Color kBackground{0.10f, 0.11f, 0.16f, 1};
constexpr std::array<engine::Color, 4> kColours{{
    {0.96f, 0.74f, 0.26f, 1},
    {0.32f, 0.76f, 0.94f, 1},
    {0.93f, 0.42f, 0.46f, 1},
    {0.56f, 0.84f, 0.40f, 1},
}};
constexpr int kStepsPerColour = 40;
constexpr int kMaxStepsPerAdvance = 600;  // a long stall skips ahead instead of stepping on
constexpr float kDrainFill = 0.55f;       // share of the box filled when the pile drains

}  // namespace

// At least 4 rows means that a third of them is at least one, so a drain makes room.
HouseClip::HouseClip(int columns, int rows)
    : columns_(std::max(columns, 4)),
      rows_(std::max(rows, 4)),
      cells_(static_cast<size_t>(columns_) * rows_, 0) {}

void HouseClip::Restart(uint32_t seed) {
    std::fill(cells_.begin(), cells_.end(), 0);
    grains_ = 0;
    steps_ = 0;
    pending_ = 0;
    random_ = seed | 1u;  // xorshift never leaves zero
}

void HouseClip::Advance(float seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0)) return;
    pending_ += seconds * kStepsPerSecond;
    int steps = static_cast<int>(pending_);
    // The fraction waits for the next call: 0.05 seconds is 1.5 steps, so one runs and 0.5 is
    // kept. Steps above the cap are already subtracted here and so are lost: of the 900 in 30
    // seconds, 600 run.
    pending_ -= static_cast<float>(steps);
    steps = std::min(steps, kMaxStepsPerAdvance);
    for (int i = 0; i < steps; ++i) Step();
}

uint32_t HouseClip::NextRandom() {
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return random_;
}

void HouseClip::Step() {
    // Bottom up, so a grain moves at most once a step; the sweep direction alternates so
    // piles do not lean to one side.
    const bool leftToRight = (steps_ & 1) == 0;
    for (int y = 1; y < rows_; ++y) {
        for (int i = 0; i < columns_; ++i) {
            const int x = leftToRight ? i : columns_ - 1 - i;
            const uint8_t grain = At(x, y);
            if (grain == 0) continue;
            int toX = x;
            if (At(x, y - 1) != 0) {
                const int first = (NextRandom() & 1) ? 1 : -1;
                // Stays -1 when both lower neighbours are taken or outside the box; the grain then
                // rests where it is.
                toX = -1;
                for (const int dx : {first, -first}) {
                    const int nx = x + dx;
                    if (nx >= 0 && nx < columns_ && At(nx, y - 1) == 0) {
                        toX = nx;
                        break;
                    }
                }
                if (toX < 0) continue;
            }
            At(toX, y - 1) = grain;
            At(x, y) = 0;
        }
    }
    Pour();
    // A box of 36 by 60 has 2160 cells, so it drains once it holds more than 1188 grains.
    if (static_cast<float>(grains_) > kDrainFill * static_cast<float>(cells_.size())) Drain();
    ++steps_;
}

void HouseClip::Pour() {
    const float centre = static_cast<float>(columns_ - 1) / 2;
    const float reach = static_cast<float>(columns_) * 0.38f;
    const float t = static_cast<float>(steps_);
    const int colourStep = steps_ / kStepsPerColour;
    for (int spout = 0; spout < 2; ++spout) {
        const float phase = spout == 0 ? 0.0f : 2.1f;
        const int x =
            std::clamp(static_cast<int>(std::lround(centre + reach * std::sin(t * 0.045f + phase))),
                       0, columns_ - 1);
        uint8_t& top = At(x, rows_ - 1);
        // A grain still in the top cell blocks the spout for this step; overwriting it would make
        // grains_ too high.
        if (top != 0) continue;
        // The second spout runs two colours ahead of the first: at step 80 they pour cell values 3
        // and 1.
        top =
            static_cast<uint8_t>(1 + (colourStep + spout * 2) % static_cast<int>(kColours.size()));
        ++grains_;
    }
}

void HouseClip::Drain() {
    // The lowest third of the box runs out through the floor.
    const int drop = rows_ / 3;
    // The lost grains are counted before the copy below overwrites their rows.
    for (int y = 0; y < drop; ++y)
        for (int x = 0; x < columns_; ++x)
            if (At(x, y) != 0) --grains_;
    std::copy(cells_.begin() + static_cast<std::ptrdiff_t>(drop) * columns_, cells_.end(),
              cells_.begin());
    // The copy leaves the old top rows in place, so they are cleared, or their grains would appear
    // twice. With 60 rows, rows 20 to 59 move to 0 to 39 and rows 40 to 59 are emptied.
    std::fill(cells_.end() - static_cast<std::ptrdiff_t>(drop) * columns_, cells_.end(), 0);
}

void HouseClip::Draw(engine::Renderer& renderer, engine::Rect rect, float tintShift) {
    quads_.clear();
    quads_.push_back({rect, kBackground});
    const float cw = rect.w / static_cast<float>(columns_);
    const float ch = rect.h / static_cast<float>(rows_);
    for (int y = 0; y < rows_; ++y) {
        for (int x = 0; x < columns_; ++x) {
            const uint8_t grain = At(x, y);
            if (grain == 0) continue;
            engine::Color c = kColours[grain - 1];
            // A little grain-to-grain shading, and the banner's creative tint.
            const float shade = 0.9f + 0.05f * static_cast<float>((x * 7 + y * 13) % 3);
            c = {engine::Clamp01(c.r * shade + tintShift), engine::Clamp01(c.g * shade),
                 engine::Clamp01(c.b * shade - tintShift), 1};
            // Row 0 is at the bottom while pixels count down from the top, so y is flipped: row 0
            // starts one cell height above the lower edge.
            quads_.push_back({{rect.x + static_cast<float>(x) * cw,
                               rect.y + rect.h - static_cast<float>(y + 1) * ch, cw, ch},
                              c});
        }
    }
    renderer.FillRects(quads_);
}

}  // namespace ads
