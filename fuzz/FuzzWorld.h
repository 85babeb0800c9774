// What the fuzz targets share: one game scene, built once, quiet, and put back between inputs.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/GameWorld.h"
#include "game/GameLogicMain.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace fuzz {

// The scene of every input. Built on first use and kept for the whole run (reachable, so no
// leak is reported for it).
inline GameWorld& World() {
    static GameWorld* world = [] {
        engine::Log::SetQuiet(true);
        auto* w = new GameWorld();
        if (!w->ok()) std::abort();
        w->Step(0);
        return w;
    }();
    return *world;
}

// Leaves the scene as the next input expects it: no grains, no animations, no timers.
inline void Reset(GameWorld& w) {
    w.logic->ClearStage();
    w.scene.tweens().KillAll();
    w.scene.routines().Clear();
    w.logic->gamePause = false;
}

inline std::vector<uint8_t> Bytes(const uint8_t* data, size_t size) {
    return std::vector<uint8_t>(data, data + size);
}

// A finding the sanitizers would not see: a property of the code that does not hold.
[[noreturn]] inline void Broken(const char* what) {
    engine::Log::SetQuiet(false);
    engine::Log::Error(std::string("fuzz: ") + what);
    std::abort();
}

}  // namespace fuzz
