// Saving a full well (20,000 grains) to its encrypted file and loading it back, each with
// its fingerprint and the atomic writes of the file and the preferences. Argument 1: every
// other cell holds a Static grain of one of two colours, the most runs the saved game's
// Static cells can need (10,000).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/GameWorld.h"
#include "game/GameLogicMain.h"
#include "game/SandBlock.h"
#include "game/SandGroupCtrl.h"
#include "platform/engine/Log.h"
#include "services/SaveData.h"

namespace {

using C = Config::ColorTYPE;
using G = Config::GameType;

std::string MakeTempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "sandwell-bench-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

// A game whose well is full of settled grains of every palette colour, or with Static grains
// in every other cell.
struct FullWell {
    explicit FullWell(bool statics) : folder(MakeTempFolder()), world({1, folder, {}}) {
        engine::Log::SetQuiet(true);
        world.Step(0);
        world.logic->GameStart(G::Normal, false);
        for (int x = 0; x < Config::width; ++x) {
            for (int y = 0; y < Config::height; ++y) {
                const bool grey = statics && (x + y) % 2 == 0;
                const auto c = grey ? C::Static : static_cast<C>((x / 5 + y / 7) % 4);
                const engine::Color col = grey ? engine::Color{0.5f, 0.5f, y % 4 < 2 ? 0.5f : 0.55f, 1}
                                               : world.group->PaletteColor((x + y) % 4, c);
                world.logic->CreateNewSandBlock(x, y, c, col.r, col.g, col.b, col.a)
                    .SetInGroup(false);
            }
        }
    }
    ~FullWell() {
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
    std::string folder;
    GameWorld world;
};

void BM_SaveFullWell(benchmark::State& state) {
    FullWell w(state.range(0) == 1);
    for (auto _ : state) {
        if (!SaveData::SaveDataCreate(G::Normal)) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveFullWell)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Check and load, as the main menu does before resuming.
void BM_LoadFullWell(benchmark::State& state) {
    FullWell w(state.range(0) == 1);
    for (auto _ : state) {
        state.PauseTiming();
        SaveData::SaveDataCreate(G::Normal);
        state.ResumeTiming();
        if (!SaveData::CheckSaveData(G::Normal)) state.SkipWithError("no save");
        auto save = SaveData::LoadSaveData(G::Normal);
        if (!save || save->levelData.size() != 20000) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(save);
    }
}
BENCHMARK(BM_LoadFullWell)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
