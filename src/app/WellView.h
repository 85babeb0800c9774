// The world of the game: the well with its walls and the line above which a landing ends the
// game, the grains, the combo captions and the score pop-up (the game screen of the UI draws
// over it). Each frame it splits the grains into a one-texel-per-cell texture (those that sit
// exactly on their cells) and a short list of sprites drawn as quads (the rest).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Renderer.h"

class GameWorld;

class WellView {
public:
    explicit WellView(GameWorld& world);

    // Splits the grains of this frame into the cell texture and the off-cell sprites.
    void Prepare();
    // Draws a prepared frame: the world through the camera, then the effects.
    void Draw(engine::Renderer& renderer);

    const engine::CellGrid& cells() const { return cells_; }

    // Where the score pop-up goes (centre x and baseline y in output pixels, y down): `p`,
    // moved as little as needed for a text `half` wide each side and `size` high to stay whole
    // inside the well, `margin` off its walls. A clear begins at the left wall, so its points
    // would otherwise be cut there, or sit under the game screen's panels.
    static engine::Vec2 KeepInWell(engine::Vec2 p, float half, float size, float margin,
                                   const engine::Camera& cam, float outputHeight);
    const std::vector<uint32_t>& offCell() const { return offCell_; }

private:
    void DrawWell(engine::Renderer& r) const;
    void DrawEffects(engine::Renderer& r) const;

    GameWorld& world_;
    engine::CellGrid cells_;
    std::vector<uint32_t> offCell_;
    std::vector<uint8_t> inTexture_;  // per sprite slot: drawn through the cell texture
};
