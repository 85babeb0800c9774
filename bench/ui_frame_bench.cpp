// The UI's share of a frame: the game screen with the pause menu open over it (laying out,
// dispatching a touch, submitting its draw calls), with and without a finger on the screen;
// a whole game frame (logic, well and UI) with the allocations it makes; loading the package
// and opening the first screen; start-up to the first frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "AllocCounter.h"
#include "app/GameWorld.h"
#include "app/WellView.h"
#include "game/GameLogicMain.h"
#include "game/SandBlock.h"
#include "game/SandGroupCtrl.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "OffscreenRenderer.h"
#include "platform/engine/Renderer.h"
#include "platform/uikit/Context.h"
#include "ui/UIManager.h"
#include "ui/UI_GameView.h"
#include "ui/UI_PauseView.h"

namespace {

// A game well under way on the game screen: sand up to row 100, the skill slots filled.
void LayGame(GameWorld& world) {
    GameLogicMain& logic = *world.logic;
    MainUI::UIManager::CloseAllWindows();
    MainUI::UIManager::PushUI<MainUI::UI_GameView>(false);
    logic.GameStart(Config::GameType::Normal, false);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < Config::width; ++x) {
            const auto c = static_cast<Config::ColorTYPE>((x / 6 + y / 9) % 3);
            const engine::Color col = world.group->PaletteColor(0, c);
            logic.CreateNewSandBlock(x, y, c, col.r, col.g, col.b, col.a).SetInGroup(false);
        }
    logic.skillBag = {10000, 10001, 10004, 10005};
    MainUI::UIManager::Get<MainUI::UI_GameView>()->SetSkillBagList();
    for (int k = 0; k < 30; ++k) world.Step(1.0f / 60);
}

// The same with the pause menu open.
void GameWithPauseMenu(GameWorld& world) {
    world.StartUp();
    // Start-up shows the splash screen: the game screen and a game, as a play click opens them.
    LayGame(world);
    MainUI::UIManager::Get<MainUI::UI_GameView>()->ButtonPause_CallBack();
    for (int k = 0; k < 30; ++k) world.Step(1.0f / 60);
}

// One UI frame: this frame's touch dispatched, then the UI drawn into a frame begun (and
// later flushed) outside the timing.
void UiFrames(benchmark::State& state, bool finger) {
    const engine::Log::Capture quiet;
    GameWorld world;
    GameWithPauseMenu(world);
    const auto renderer = Offscreen();
    if (!renderer) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    engine::Input input;
    // A finger resting on the dialog's panel, moving a little now and then.
    const engine::Vec2 at = world.ui.RootToScreen({540, 1300});
    int frame = 0;
    const auto step = [&] {
        if (finger) {
            const int phase = frame++ % 60;
            const engine::TouchPhase p = phase == 0    ? engine::TouchPhase::Began
                                         : phase == 59 ? engine::TouchPhase::Ended
                                         : phase % 10  ? engine::TouchPhase::Stationary
                                                       : engine::TouchPhase::Moved;
            input.Inject({0, p, {at.x + static_cast<float>(phase % 7), at.y}});
        }
        input.Gather();
        world.ui.Dispatch(input, 1.0f / 60);
        world.ui.Draw(*renderer);
    };
    renderer->BeginFrame({0, 0, 0, 1});
    for (int k = 0; k < 120; ++k) step();  // glyphs and layouts are made once
    renderer->Flush();
    long long frames = 0, allocs = 0;
    for (auto _ : state) {
        renderer->BeginFrame({0, 0, 0, 1});
        const long long before = g_allocs.load();
        const auto start = std::chrono::steady_clock::now();
        step();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        allocs += g_allocs.load() - before;
        renderer->Flush();  // the rasterising of the software renderer is not the UI's
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["quads"] = static_cast<double>(renderer->stats().quads);
}

void BM_UiFrameGameScreenWithPauseMenu(benchmark::State& state) {
    UiFrames(state, false);
}
BENCHMARK(BM_UiFrameGameScreenWithPauseMenu)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(600);

void BM_UiFrameGameScreenWithPauseMenuAndAFinger(benchmark::State& state) {
    UiFrames(state, true);
}
BENCHMARK(BM_UiFrameGameScreenWithPauseMenuAndAFinger)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(600);

// A running game under the game screen, sand up to row 100: one whole frame (the game's logic,
// the well prepared and submitted, the UI laid out and submitted) as the window runs it, the
// rasterising of the flush left out. Three whole games are played first, so that the grain pool
// and the glyph cache hold what a game needs (the pool grows only when more grains are in play
// than ever before). Allocations are counted over the frames of play;
// the frame that loses opens the rebirth offer, and a new game is laid outside the timing.
void BM_GameFrameWithWellAndUi(benchmark::State& state) {
    const engine::Log::Capture quiet;
    GameWorld world;
    world.StartUp();
    const auto renderer = Offscreen();
    if (!renderer) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    WellView view(world);
    const GameLogicMain& logic = *world.logic;
    const auto frame = [&] {
        world.Step(1.0f / 60);
        renderer->Flush();
    };
    const auto play = [&] {
        world.scene.SetRenderer({});
        LayGame(world);
        world.scene.SetRenderer([&] {
            view.Prepare();
            view.Draw(*renderer);
            world.ui.Draw(*renderer);
        });
        frame();
    };
    for (int game = 0; game < 3; ++game) {
        play();
        for (int k = 0; k < 20000 && logic.IsGameRun(); ++k) frame();
    }
    play();
    long long frames = 0, allocs = 0, losses = 0, lossAllocs = 0;
    for (auto _ : state) {
        if (!logic.IsGameRun()) play();
        const long long before = g_allocs.load();
        const auto start = std::chrono::steady_clock::now();
        world.Step(1.0f / 60);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        const long long made = g_allocs.load() - before;
        renderer->Flush();
        if (logic.IsGameRun()) {
            allocs += made;
            ++frames;
        } else {
            lossAllocs += made;
            ++losses;
        }
    }
    world.scene.SetRenderer({});
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["losses"] = static_cast<double>(losses);
    state.counters["allocs_per_loss"] =
        losses ? static_cast<double>(lossAllocs) / static_cast<double>(losses) : 0.0;
}
BENCHMARK(BM_GameFrameWithWellAndUi)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(3000);

// UIManager::Init (package loaded and checked, every screen made once) and the game screen
// opened and drawn once.
void BM_LoadPackageAndOpenFirstScreen(benchmark::State& state) {
    const engine::Log::Capture quiet;
    const auto renderer = Offscreen();
    for (auto _ : state) {
        state.PauseTiming();
        {
            GameWorld world;
            world.Step(0);
            state.ResumeTiming();
            std::string error;
            if (!MainUI::UIManager::Init(world.resources, world.audio, &error))
                state.SkipWithError(error.c_str());
            MainUI::UIManager::PushUI<MainUI::UI_GameView>(false);
            renderer->BeginFrame({0, 0, 0, 1});
            world.ui.Draw(*renderer);
            state.PauseTiming();
            renderer->Flush();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadPackageAndOpenFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

// The program's start-up: the scene, the item table, the UI, the game screen, a game, and
// its first frame drawn with the world and the UI.
void BM_StartupToFirstFrameWithTheUi(benchmark::State& state) {
    const engine::Log::Capture quiet;
    for (auto _ : state) {
        GameWorld world;
        const auto renderer = Offscreen();
        WellView view(world);
        world.scene.SetRenderer([&] {
            view.Prepare();
            view.Draw(*renderer);
            world.ui.Draw(*renderer);
            renderer->Present();
        });
        world.StartUp();
        world.Step(1.0f / 60);
        benchmark::DoNotOptimize(renderer->stats().quads);
        world.scene.SetRenderer({});
    }
}
BENCHMARK(BM_StartupToFirstFrameWithTheUi)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
