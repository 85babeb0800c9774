// One sand tick plus the clear check, on a full well and on loose falling sand, with the
// number of heap allocations a tick makes.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"

#include <random>

#include "app/GameWorld.h"
#include "game/GameLogicMain.h"
#include "game/SandBlock.h"
#include "game/SandGroupCtrl.h"
#include "platform/engine/Log.h"


namespace {

using C = Config::ColorTYPE;

struct Well {
    Well() {
        engine::Log::SetQuiet(true);
        world.Step(0);
    }
    void Put(int x, int y, C c) {
        const engine::Color col = world.group->PaletteColor(0, c);
        world.logic->CreateNewSandBlock(x, y, c, col.r, col.g, col.b, col.a).SetInGroup(false);
    }
    GameWorld world;
};

// Columns 0-78 one colour, column 79 another: the search from column 0 walks the whole
// big region every tick and never reaches the right wall.
void FullWell(Well& w, bool splitTop) {
    for (int x = 0; x < Config::width; ++x)
        for (int y = 0; y < Config::height; ++y) w.Put(x, y, x < 79 ? C::Yellow : C::Green);
    if (splitTop) {
        // A yellow grain in column 79 that the yellow region does not touch: a colour check of
        // the right wall alone cannot rule the search out.
        w.world.logic->sandGrid.at(79, 249)->SetColor(C::Yellow);
        w.world.logic->sandGrid.at(78, 249)->SetColor(C::Red);
    }
}

void RunTicks(benchmark::State& state, Well& w) {
    long long allocs = 0, ticks = 0;
    for (auto _ : state) {
        const long long before = g_allocs.load();
        w.world.logic->SandTick();
        allocs += g_allocs.load() - before;
        ++ticks;
    }
    state.counters["allocs_per_tick"] = static_cast<double>(allocs) / static_cast<double>(ticks);
}

void BM_TickFullWell(benchmark::State& state) {
    Well w;
    FullWell(w, false);
    RunTicks(state, w);
}
BENCHMARK(BM_TickFullWell)->Unit(benchmark::kMicrosecond);

void BM_TickFullWellSplitTop(benchmark::State& state) {
    Well w;
    FullWell(w, true);
    RunTicks(state, w);
}
BENCHMARK(BM_TickFullWellSplitTop)->Unit(benchmark::kMicrosecond);

// The upper 150 rows full of loose grains of mixed colours over an empty floor: for the
// first hundred ticks every grain moves every tick. The well is laid anew every 50 ticks.
void BM_TickFallingSand(benchmark::State& state) {
    Well w;
    std::mt19937 rng(7);
    long long allocs = 0, ticks = 0;
    int sinceLaid = 50;
    for (auto _ : state) {
        if (sinceLaid == 50) {
            state.PauseTiming();
            w.world.logic->ClearStage();
            for (int x = 0; x < Config::width; ++x)
                for (int y = 100; y < Config::height; ++y)
                    w.Put(x, y, static_cast<C>(rng() % 4));
            sinceLaid = 0;
            state.ResumeTiming();
        }
        const long long before = g_allocs.load();
        w.world.logic->SandTick();
        allocs += g_allocs.load() - before;
        ++ticks;
        ++sinceLaid;
    }
    state.counters["allocs_per_tick"] = static_cast<double>(allocs) / static_cast<double>(ticks);
}
BENCHMARK(BM_TickFallingSand)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
