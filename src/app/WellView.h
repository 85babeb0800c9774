// The look of the game: the well with its walls and the line above which a landing ends the
// game, the grains, a small HUD (score, hold, next queue), the combo captions and the score
// pop-up. Each frame it splits the grains into a one-texel-per-cell texture (those that sit
// exactly on their cells) and a short list of sprites drawn as quads (the rest).
#pragma once

#include <cstdint>
#include <vector>

#include "game/BockGroupType.h"
#include "platform/engine/Renderer.h"

class GameWorld;

class WellView {
public:
    explicit WellView(GameWorld& world);

    // What the HUD shows besides the game itself.
    struct Overlay {
        bool paused = false;
        bool gameOver = false;
        bool keyHints = false;  // the desktop keys along the bottom
    };

    // Splits the grains of this frame into the cell texture and the off-cell sprites.
    void Prepare();
    // Draws a prepared frame: world through the camera, then the HUD and the effects.
    void Draw(engine::Renderer& renderer, const Overlay& overlay);

    const engine::CellGrid& cells() const { return cells_; }
    const std::vector<uint32_t>& offCell() const { return offCell_; }

private:
    void DrawWell(engine::Renderer& r) const;
    void DrawHud(engine::Renderer& r, const Overlay& overlay) const;
    void DrawEffects(engine::Renderer& r) const;
    void DrawGroup(engine::Renderer& r, const BockGroupType& g, engine::Rect box,
                   float alpha) const;

    GameWorld& world_;
    engine::CellGrid cells_;
    std::vector<uint32_t> offCell_;
    std::vector<uint8_t> inTexture_;  // per sprite slot: drawn through the cell texture
};
