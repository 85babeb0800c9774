// One whole frame of a running game (sand tick, clear check, fall step, spawn check, grain
// updates, routines and tweens) over a well settled up to row 150, with the heap
// allocations a frame of play makes (allocs_per_frame; a few whole games are played first so
// that the grain pool holds what a game needs) and those of the frame that loses.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"


#include "app/GameWorld.h"
#include "game/GameLogicMain.h"
#include "game/SandBlock.h"
#include "game/SandGroupCtrl.h"
#include "platform/engine/Log.h"


namespace {

using C = Config::ColorTYPE;

// A new Normal game over settled sand up to row 150, in 8 × 8 blocks of three colours that
// touch only at their corners, so nothing clears.
void NewGame(GameWorld& w) {
    w.logic->GameStart(Config::GameType::Normal, false);
    for (int x = 0; x < Config::width; ++x) {
        for (int y = 0; y <= 150; ++y) {
            const auto c = static_cast<C>((x / 8 + y / 8) % 3);
            const engine::Color col = w.group->PaletteColor(0, c);
            w.logic->CreateNewSandBlock(x, y, c, col.r, col.g, col.b, col.a).SetInGroup(false);
        }
    }
}

void BM_GameFrame(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    GameWorld w;
    w.Step(0);
    NewGame(w);
    for (int game = 0; game < 10; ++game) {
        for (int k = 0; k < 20000 && !w.logic->gameUIPause; ++k) w.Step(1.0f / 60.0f);
        NewGame(w);
    }
    for (int k = 0; k < 120; ++k) w.Step(1.0f / 60.0f);  // the game is running
    long long allocs = 0, frames = 0, restarts = 0, lossAllocs = 0;
    for (auto _ : state) {
        if (w.logic->gameUIPause) {  // game over: lay the well again
            state.PauseTiming();
            NewGame(w);
            ++restarts;
            state.ResumeTiming();
        }
        const long long before = g_allocs.load();
        w.Step(1.0f / 60.0f);
        const long long made = g_allocs.load() - before;
        if (w.logic->gameUIPause) {
            lossAllocs += made;
        } else {
            allocs += made;
            ++frames;
        }
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["restarts"] = static_cast<double>(restarts);
    state.counters["allocs_per_loss"] =
        restarts ? static_cast<double>(lossAllocs) / static_cast<double>(restarts) : 0.0;
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
