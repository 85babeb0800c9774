// The program's start-up for a returning player on the embedded backend, network time from a
// local responder that answers at once:
//
// BM_StartupToMainMenu: headless, from building the game world to the main menu on the
// screen: the world and its assets, GameRoot's start-up (item table, UI package, splash
// screen), then the splash screen's intro and the login together until it hands over to the
// menu. Frames of 1/60 s are stepped back to back (the intro's 1.8 s of game time take no
// real time of their own). Target: 300 ms.
//
// BM_StartupToFirstWindowFrame: in a window, from opening it to the first frame that shows
// the splash screen: the window, the world, the sound and rumble devices, the start-up and
// that frame drawn and presented, as `sandwell` does. Needs a display (Xvfb will do); without
// one it is skipped with a message. Target: 400 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "../tests/online/NtpServer.h"
#include "OnlineProgram.h"
#include "app/DesktopApp.h"
#include "app/GameWorld.h"
#include "online/NetworkTime.h"
#include "platform/audio/System.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Time.h"
#include "platform/haptics/Haptics.h"
#include "ui/UIManager.h"
#include "ui/UI_SplashView.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A machine whose player has logged in once and named themselves: every start is a
// returning player's.
struct ReturningPlayer {
    onlinetest::NtpServer ntp;
    std::string folder = bench::MakeTempFolder();
    bool ok = false;

    ReturningPlayer() {
        engine::Log::SetQuiet(true);
        NetworkTime::GetInstance()->TIME_SERVER_URL = ntp.Address();
        ok = bench::OnlineProgram(folder).Register("Returning");
        engine::MainThread::Drain();
    }
    ~ReturningPlayer() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

void BM_StartupToMainMenu(benchmark::State& state) {
    ReturningPlayer machine;
    if (!machine.ok) return state.SkipWithError("the first login failed");
    double worldMs = 0, gameRootMs = 0, loginMs = 0, framesToLogin = 0, frames = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        auto program = std::make_unique<bench::OnlineProgram>(machine.folder, bench::OnlineProgram::Ready::Nothing);
        const Clock::time_point built = Clock::now();
        if (!program->world.StartUp()) state.SkipWithError(program->world.startupError().c_str());
        const Clock::time_point started = Clock::now();
        const int64_t firstFrame = engine::Time::frameCount;
        std::optional<Clock::time_point> loggedIn;
        const bool menu = program->Run([&] {
            const auto* splash = MainUI::UIManager::Get<MainUI::UI_SplashView>();
            if (!loggedIn && splash && splash->sdkComplete) {
                loggedIn = Clock::now();
                framesToLogin += static_cast<double>(engine::Time::frameCount - firstFrame);
            }
            return MainUI::UIManager::IsShowing<MainUI::UI_MainMenuView>();
        });
        if (!menu) state.SkipWithError("start-up did not reach the main menu");
        frames += static_cast<double>(engine::Time::frameCount - firstFrame);
        worldMs += Ms(start, built);
        gameRootMs += Ms(built, started);
        if (loggedIn) loginMs += Ms(started, *loggedIn);
        state.PauseTiming();
        program.reset();
        engine::MainThread::Drain();
        state.ResumeTiming();
    }
    using benchmark::Counter;
    state.counters["world_ms"] = Counter(worldMs, Counter::kAvgIterations);
    state.counters["gameroot_startup_ms"] = Counter(gameRootMs, Counter::kAvgIterations);
    state.counters["login_ms"] = Counter(loginMs, Counter::kAvgIterations);
    state.counters["frames_to_login"] = Counter(framesToLogin, Counter::kAvgIterations);
    state.counters["frames"] = Counter(frames, Counter::kAvgIterations);
}
BENCHMARK(BM_StartupToMainMenu)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_StartupToFirstWindowFrame(benchmark::State& state) {
    ReturningPlayer machine;
    if (!machine.ok) return state.SkipWithError("the first login failed");
    engine::RendererOptions options;
    options.backend = engine::RenderBackend::Window;
    options.aspect = 1080.0f / 2340.0f;
    double windowMs = 0, worldMs = 0, startupMs = 0, frameMs = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::string error;
        std::unique_ptr<engine::Renderer> renderer = engine::Renderer::Create(options, &error);
        if (!renderer) {
            state.SkipWithError(("no window could be opened (" + error + "); run it under Xvfb").c_str());
            break;
        }
        const Clock::time_point opened = Clock::now();
        auto world = std::make_unique<GameWorld>(GameWorldOptions{1, machine.folder, {}},
                                                 OnlineOptions{machine.folder, machine.folder});
        world->AskStoreSignIn();
        audio::System::Main().OpenDevice();
        haptics::Haptics::Main().OpenDevice();
        const Clock::time_point built = Clock::now();
        auto app = std::make_unique<DesktopApp>(*world, *renderer);
        if (!app->StartUp()) state.SkipWithError("start-up stopped");
        const Clock::time_point started = Clock::now();
        world->Step();  // the frame loop's first frame: the splash screen drawn and presented
        frameMs += Ms(started, Clock::now());
        if (!MainUI::UIManager::IsShowing<MainUI::UI_SplashView>()) state.SkipWithError("no splash screen");
        windowMs += Ms(start, opened);
        worldMs += Ms(opened, built);
        startupMs += Ms(built, started);
        state.PauseTiming();
        world->scene.SetRenderer({});
        // The login goes on to its end before the world goes.
        for (int i = 0; i < 100000 && world->account.Busy(); ++i) world->Step();
        app.reset();
        world.reset();
        audio::System::Main().CloseDevice();
        haptics::Haptics::Main().CloseDevice();
        renderer.reset();
        engine::MainThread::Drain();
        state.ResumeTiming();
    }
    using benchmark::Counter;
    state.counters["window_ms"] = Counter(windowMs, Counter::kAvgIterations);
    state.counters["world_and_devices_ms"] = Counter(worldMs, Counter::kAvgIterations);
    state.counters["startup_ms"] = Counter(startupMs, Counter::kAvgIterations);
    state.counters["first_frame_ms"] = Counter(frameMs, Counter::kAvgIterations);
}
BENCHMARK(BM_StartupToFirstWindowFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
