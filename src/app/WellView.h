// The world of the game: the well with its walls and the line above which a landing ends the
// game, the grains, the combo captions and the score pop-up (the game screen of the UI draws
// over it). Each frame it splits the grains into a one-texel-per-cell texture (those that sit
// exactly on their cells) and a short list of sprites drawn as quads (the rest).
//
// Only what changed is redone: the cells the grid marked (every change of a cell, and every
// change of a grain's sprite, which marks the grain's cell), and the sprites that left the
// texture or were made. Anything it cannot follow that way (the first frame, a sprite
// destroyed or a slot reused, another view having taken the grid's marks) redoes it all.
// A sprite that is not a grain's is listed when it is made and dropped once inactive.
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
    // Redo every cell each frame instead of the changed ones (to check the one by the other).
    void SetRepackEveryFrame(bool on) { repackEveryFrame_ = on; }
    // Draws a prepared frame: the world through the camera, then the effects.
    void Draw(engine::Renderer& renderer);

    const engine::CellGrid& cells() const { return cells_; }

    // Where the score pop-up goes (centre x and baseline y in output pixels, y down): `p`,
    // moved as little as needed for a text `half` wide each side and `size` high to stay whole
    // inside the well, `margin` off its walls. A clear begins at the left wall, so its points
    // would otherwise be cut there, or sit under the game screen's panels.
    static engine::Vec2 KeepInWell(engine::Vec2 p, float half, float size, float margin,
                                   const engine::Camera& cam, float outputHeight);
    // The sprites drawn as quads, by slot. A sprite that is not a grain's may stay here a while
    // after it stops being drawn; the renderer skips it.
    const std::vector<uint32_t>& offCell() const { return offCell_; }

private:
    static constexpr uint32_t kNone = UINT32_MAX;

    bool CanFollowChanges() const;
    void Repack();
    // False when no cell changed.
    bool RedrawChanged();
    // Draws cell (x, y) anew: its grain's texel, or none and the grain's sprite listed.
    void Redraw(int32_t x, int32_t y);
    void List(uint32_t sprite);
    void GrowTo(size_t sprites);
    // The listed sprites, merged with those listed this frame, less those that cannot be
    // drawn as quads now; offCell_ is the drawn ones.
    void MergeListed();
    void DrawWell(engine::Renderer& r) const;
    void DrawEffects(engine::Renderer& r) const;

    GameWorld& world_;
    engine::CellGrid cells_;
    std::vector<uint32_t> offCell_;
    std::vector<uint32_t> cellSprite_;  // per texel: the sprite drawn there, or kNone
    std::vector<uint32_t> texelsOf_;    // per sprite slot: how many texels draw it
    // Sprites that may be drawn as quads, by slot: every active sprite out of the texture is
    // here. Those that left the texture or changed this frame wait in added_ until the merge.
    std::vector<uint32_t> listed_, added_, merged_;
    std::vector<uint8_t> isListed_;
    size_t spriteCount_ = 0;
    size_t aliveCount_ = 0;
    uint64_t round_ = 0;
    bool packed_ = false;
    bool repackEveryFrame_ = false;
};
