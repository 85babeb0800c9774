/*
 * Keeps sprites in one vector and reuses freed slots, the last freed first; a handle pairs a slot
 * index with a generation, so Get can refuse handles from a slot's earlier use.
 */
#include "platform/engine/SpriteStore.h"

namespace engine {

SpriteHandle SpriteStore::Create() {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(sprites_.size());
        sprites_.emplace_back();
    }
    Sprite& s = sprites_[index];
    // Read before the reset below wipes it: a slot freed at generation 1 comes back as 2.
    const uint32_t gen = s.generation + 1;
    s = Sprite{};
    s.alive = true;
    s.generation = gen;
    return {index, gen};
}

void SpriteStore::Destroy(SpriteHandle h) {
    Sprite* s = Get(h);
    if (!s) return;
    s->alive = false;
    free_.push_back(h.index);
}

Sprite* SpriteStore::Get(SpriteHandle h) {
    if (h.index >= sprites_.size()) return nullptr;
    Sprite& s = sprites_[h.index];
    return s.alive && s.generation == h.generation ? &s : nullptr;
}

const Sprite* SpriteStore::Get(SpriteHandle h) const {
    return const_cast<SpriteStore*>(this)->Get(h);
}

}  // namespace engine
