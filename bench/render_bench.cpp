// Rendering cost of a busy frame and the time from start-up to the first frame.
//
// BM_PrepareAndSubmitFrame: a well full to row 160 (12,800 grains on their cells) plus 2,000
// bursting grains (scaled, fading, off their cells): splitting the grains into the cell
// texture and the quad list, then submitting texture, quads, walls and HUD. The software
// rasteriser's work (the flush) is left out of the timing. Target: at most 40 µs.
//
// BM_PrepareAndSubmitFallingFrame: the same frame while 2,000 more grains fall from the top
// of the well onto the settled ones, one sand tick (outside the timing) per frame, so that
// every frame redraws the cells they leave and enter.
//
// BM_StartupToFirstFrame: building the scene, opening the off-screen renderer (font
// included) and drawing the first frame. Target: at most 300 ms.
#include <benchmark/benchmark.h>

#include "app/GameWorld.h"
#include "app/WellView.h"
#include "game/GameLogicMain.h"
#include "game/SandBlock.h"
#include "game/SandGrid.h"
#include "OffscreenRenderer.h"
#include "platform/engine/Renderer.h"

namespace {

SandBlock& Put(GameWorld& world, int32_t x, int32_t y) {
    const auto color = static_cast<Config::ColorTYPE>((x / 7 + y / 5) % 4);
    SandBlock& g = world.logic->CreateNewSandBlock(x, y, color, 0.3f + 0.1f * static_cast<float>(x % 4),
                                                   0.6f, 0.4f, 1);
    g.SetInGroup(false);
    g.sprite().visible = true;
    return g;
}

void FillWell(GameWorld& world) {
    for (int32_t x = 0; x < Config::width; ++x) {
        for (int32_t y = 0; y < Config::visibleHeight; ++y) Put(world, x, y);
    }
    // Bursting grains: off their cells, shrinking and fading.
    engine::SpriteStore& sprites = world.scene.sprites();
    for (int i = 0; i < 2000; ++i) {
        engine::Sprite& s = sprites[sprites.Create()];
        s.position = {static_cast<float>(i % 80) + 0.4f, static_cast<float>(i / 80) * 3.3f, 0};
        s.scale = 0.7f;
        s.tint = {1, 0.8f, 0.3f, 0.6f};
    }
}

// Fills the world's well and makes an off-screen renderer to draw it; without one the
// benchmark is skipped and null comes back.
auto FullWellAndRenderer(GameWorld& world, benchmark::State& state) {
    world.Step(0);
    FillWell(world);
    auto renderer = Offscreen();
    if (!renderer) state.SkipWithError("no off-screen renderer");
    return renderer;
}

void BM_PrepareAndSubmitFrame(benchmark::State& state) {
    GameWorld world;
    const auto renderer = FullWellAndRenderer(world, state);
    if (!renderer) return;
    WellView view(world);
    for (auto _ : state) {
        view.Prepare();
        view.Draw(*renderer);
        state.PauseTiming();
        renderer->Flush();
        state.ResumeTiming();
    }
    state.counters["quads"] = renderer->stats().quads;
    state.counters["geometry_calls"] = renderer->stats().geometryCalls;
}
BENCHMARK(BM_PrepareAndSubmitFrame)->Unit(benchmark::kMicrosecond);

void BM_PrepareAndSubmitFallingFrame(benchmark::State& state) {
    GameWorld world;
    const auto renderer = FullWellAndRenderer(world, state);
    if (!renderer) return;
    WellView view(world);
    GameLogicMain& logic = *world.logic;
    constexpr int32_t kTop = Config::height - 25;  // 25 rows of 80: 2,000 grains
    int ticks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (ticks++ % 60 == 0) {  // lay the falling grains again at the top
            for (int32_t x = 0; x < Config::width; ++x) {
                for (int32_t y = Config::visibleHeight; y < Config::height; ++y) {
                    if (SandBlock* g = logic.sandGrid.at(x, y)) g->gotoDelImmediately();
                }
                for (int32_t y = kTop; y < Config::height; ++y) Put(world, x, y);
            }
        }
        logic.SandTick();
        renderer->Flush();
        state.ResumeTiming();
        view.Prepare();
        view.Draw(*renderer);
    }
    state.counters["quads"] = renderer->stats().quads;
}
BENCHMARK(BM_PrepareAndSubmitFallingFrame)->Unit(benchmark::kMicrosecond);

void BM_StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        GameWorld world;
        const auto renderer = Offscreen();
        WellView view(world);
        world.scene.SetRenderer([&] {
            view.Prepare();
            view.Draw(*renderer);
            renderer->Present();
        });
        world.Step(0);
        benchmark::DoNotOptimize(renderer->stats().quads);
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
