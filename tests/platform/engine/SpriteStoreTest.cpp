/*
 * Tests a sprite store that reuses the slots of destroyed sprites and hands out handles that must
 * stop working once their sprite is gone. A handle holds more than its slot index, so an old one
 * finds nothing even when a new sprite sits in the same slot.
 */
#include <gtest/gtest.h>

#include "platform/engine/SpriteStore.h"

namespace engine {
namespace {

TEST(SpriteStore, DestroyedAndStaleHandlesFindNothing) {
    SpriteStore store;
    const SpriteHandle a = store.Create();
    const SpriteHandle b = store.Create();
    // Leaves a mark in the slot, so that a sprite created there later would show it if the slot
    // were not reset.
    store[a].position = {1, 2, 3};
    store.Destroy(a);
    EXPECT_EQ(store.Get(a), nullptr);
    store.Destroy(a);  // twice: ignored
    EXPECT_EQ(store.AliveCount(), 1u);

    const SpriteHandle reused = store.Create();  // takes a's slot
    EXPECT_EQ(reused.index, a.index);
    EXPECT_EQ(store.Get(a), nullptr);
    ASSERT_NE(store.Get(reused), nullptr);
    EXPECT_EQ(store.Get(reused)->position, Vec3{});  // a fresh sprite, not a's leftovers
    store.Destroy(a);                                // the stale handle cannot destroy it
    EXPECT_NE(store.Get(reused), nullptr);
    EXPECT_NE(store.Get(b), nullptr);
    EXPECT_EQ(store.Get(SpriteHandle{}), nullptr);
    // An index far beyond the two slots in use has to give null, not read outside the storage.
    EXPECT_EQ(store.Get(SpriteHandle{1000, 1}), nullptr);
}

TEST(SpriteStore, OnlyLiveVisibleTintedSpritesAreDrawn) {
    SpriteStore store;
    const SpriteHandle h = store.Create();
    EXPECT_TRUE(store[h].Drawn());
    store[h].tint.a = 0;
    EXPECT_FALSE(store[h].Drawn());
    store[h].tint.a = 1;
    store[h].visible = false;
    EXPECT_FALSE(store[h].Drawn());
    store[h].visible = true;
    store.Destroy(h);
    // Reads the slot directly, since the handle no longer finds it. Code that walks all() meets
    // dead slots too and relies on Drawn to leave them out.
    EXPECT_FALSE(store.all()[h.index].Drawn());
}

}  // namespace
}  // namespace engine
