// What grains and item skills act on: the well, the palette, the scene that holds the
// grains' sprites, tweens and routines, the pool grains go back to and that updates them,
// and the scratch space of the region fills. The game loop owns it and hands it to every
// grain, so that a grain knows the sand and nothing of the game around it.
#pragma once

#include <functional>
#include <vector>

#include "game/Config.h"
#include "game/PaletteSearch.h"
#include "platform/engine/Math.h"

namespace engine {
class Scene;
}
class SandBlock;
class SandGrid;

struct SandContext {
    SandContext(SandGrid& well, std::vector<SandBlock*>& stack, std::vector<SandBlock*>& marked)
        : grid(well), searchStack(stack), calcMarked(marked) {}

    SandGrid& grid;
    // Kept between ticks so that no fill or search allocates.
    std::vector<SandBlock*>& searchStack;  // the stack of a region fill
    std::vector<SandBlock*>& calcMarked;   // grains a grain-by-grain clear search marked
    engine::Scene* scene = nullptr;        // set when the game loop wakes
    const Palette* palette = nullptr;      // the group controller's [shade][colour]
    // Parks a grain that has left the well; set by the pool, which makes every grain.
    std::function<void(SandBlock&)> toPool;
    // Lists a grain whose per-frame update has work to do; set by the pool, which runs it.
    std::function<void(SandBlock&)> toUpdate;

    // The colour of a shade and a sand colour; opaque white outside the palette.
    engine::Color PaletteColor(int shade, Config::ColorTYPE color) const {
        return palette ? PaletteEntry(*palette, shade, color) : engine::Color::White();
    }
};
