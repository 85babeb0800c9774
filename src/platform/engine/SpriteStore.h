// Sprites of the world: position, uniform scale, tint and visibility, kept in one store with
// stable handles so that the renderer walks a flat array.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

struct Sprite {
    Vec3 position;
    float scale = 1;
    Color tint = Color::White();
    bool visible = true;
    bool active = true;  // an inactive sprite is neither drawn nor updated
    int order = 0;       // draw order: higher draws later
    bool alive = false;  // slot in use (store bookkeeping)
    uint32_t generation = 0;

    bool Drawn() const { return alive && active && visible && tint.a > 0; }
};

struct SpriteHandle {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    bool valid() const { return index != UINT32_MAX; }
    friend bool operator==(SpriteHandle, SpriteHandle) = default;
};

class SpriteStore {
public:
    SpriteHandle Create();
    void Destroy(SpriteHandle h);
    // Null for a destroyed or invalid handle.
    Sprite* Get(SpriteHandle h);
    const Sprite* Get(SpriteHandle h) const;
    // For handles known to be alive (grains hold theirs for the whole run).
    Sprite& operator[](SpriteHandle h) { return sprites_[h.index]; }
    const Sprite& operator[](SpriteHandle h) const { return sprites_[h.index]; }

    // Every slot, alive or not; the renderer filters with Sprite::Drawn().
    const std::vector<Sprite>& all() const { return sprites_; }
    size_t AliveCount() const { return sprites_.size() - free_.size(); }

private:
    std::vector<Sprite> sprites_;
    std::vector<uint32_t> free_;
};

}  // namespace engine
