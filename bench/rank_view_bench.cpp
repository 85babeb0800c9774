// The leaderboard screen on the embedded backend holding 100,000 ranked accounts, with the
// program's UI drawn into the off-screen renderer every frame (the rasteriser's flush left
// out):
//
// BM_RankViewOpenNormal: the Normal tab with a reload due: both requests (the top 100 and
// the entries around the player), their answers on the main thread, the list of 100 rows
// filled and the own row shown, and the frame that draws it. Target: 20 ms.
//
// BM_RankViewScroll: a finger dragging the filled list up and down, one frame each: the
// rows coming into view are filled again. Target: no allocation per frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "../tests/online/NtpServer.h"
#include "AllocCounter.h"
#include "OnlineProgram.h"
#include "RankedAccounts.h"
#include "build_settings.h"
#include "online/NetworkTime.h"
#include "platform/backend/Service.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderer.h"
#include "platform/uikit/Group.h"
#include "platform/uikit/List.h"
#include "services/ConfigCtrl.h"
#include "ui/UI_RankView.h"

namespace {

using MainUI::UI_RankView;

constexpr int kAccounts = 100'000;

struct Stage {
    std::string folder = bench::MakeTempFolder();
    onlinetest::NtpServer ntp;
    std::unique_ptr<bench::OnlineProgram> program;
    std::unique_ptr<engine::Renderer> renderer;
    UI_RankView* view = nullptr;
    std::string error;
    double firstOpenMs = 0;

    bool Open() {
        engine::Log::SetQuiet(true);
        NetworkTime::GetInstance()->TIME_SERVER_URL = ntp.Address();
        {
            auto service = backend::Service::Open(
                {folder, std::string(build_settings::kAssetDir) + "/backend", build_settings::kBackendTitleId, {}},
                error);
            if (!service) return false;
            bench::PopulateRankedAccounts(*service, kAccounts);
        }
        program = std::make_unique<bench::OnlineProgram>(folder, bench::OnlineProgram::Ready::Ui);
        GameWorld& world = program->world;
        if (!program->uiLoaded || !program->Register("沙粒玩家0042")) return Fail("the login failed");
        world.account.HighScoreRank(500'000);
        program->Run([&] { return world.account.PendingRequests() == 0; });

        engine::RendererOptions o;
        o.backend = engine::RenderBackend::Offscreen;
        o.width = 1080;
        o.height = 2340;
        renderer = engine::Renderer::Create(o);
        if (!renderer) return Fail("no off-screen renderer");
        world.scene.SetRenderer([this] {
            renderer->BeginFrame({0, 0, 0, 1});
            program->world.ui.Draw(*renderer);
        });
        view = MainUI::UIManager::PushUI<UI_RankView>(true);
        if (!view) return Fail("no leaderboard screen");
        // The first opening also builds the board's rank index in the service.
        const auto start = std::chrono::steady_clock::now();
        if (!Load()) return Fail("the board did not load");
        firstOpenMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        for (int i = 0; i < 30; ++i) Frame();  // the open animation
        return true;
    }
    bool Fail(const char* why) {
        error = why;
        return false;
    }
    void Frame() {
        program->world.Step(1.0f / 60);
        renderer->Flush();
    }
    // The Normal tab with a reload due, until the list and the own row are in and drawn.
    bool Load() {
        GameWorld& world = program->world;
        world.config->reloadRankNormal = true;
        view->SetNormalRank();
        const bool loaded = program->Run([&] {
            return world.account.PendingRequests() == 0 && view->m_ListRank->numItems() == 100 &&
                   view->m_GroupMineNormal->visible();
        });
        world.Step(1.0f / 60);
        return loaded;
    }
    ~Stage() {
        program.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

// Made at the first benchmark and ended by main, before the program's static objects go.
std::unique_ptr<Stage> g_stage;

Stage& TheStage() {
    if (!g_stage) {
        g_stage = std::make_unique<Stage>();
        if (!g_stage->Open()) g_stage->view = nullptr;
    }
    return *g_stage;
}

void BM_RankViewOpenNormal(benchmark::State& state) {
    Stage& stage = TheStage();
    if (!stage.view) return state.SkipWithError(stage.error.c_str());
    for (auto _ : state) {
        if (!stage.Load()) state.SkipWithError("the board did not load");
        state.PauseTiming();
        stage.renderer->Flush();
        state.ResumeTiming();
    }
    state.counters["first_open_ms"] = stage.firstOpenMs;
    state.counters["rows"] = stage.view->m_ListRank->numItems();
}
BENCHMARK(BM_RankViewOpenNormal)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_RankViewScroll(benchmark::State& state) {
    Stage& stage = TheStage();
    if (!stage.view) return state.SkipWithError(stage.error.c_str());
    GameWorld& world = stage.program->world;
    uikit::List& list = *stage.view->m_ListRank;
    const uikit::Vec2 centre = list.CenterInRoot();
    // The finger goes down and travels 40 units a frame, turning before the list's ends;
    // the first turns fill the pools and the glyph pages.
    float offset = 0, step = -40;
    const auto move = [&] {
        if (offset < -600 || offset > 600) step = -step;
        offset += step;
        world.scene.input().Inject({0, engine::TouchPhase::Moved, world.ui.RootToScreen({centre.x, centre.y + offset})});
    };
    world.scene.input().Inject({0, engine::TouchPhase::Began, world.ui.RootToScreen(centre)});
    stage.Frame();
    for (int i = 0; i < 400; ++i) {
        move();
        stage.Frame();
    }
    long long allocs = 0;
    float travelled = 0;
    for (auto _ : state) {
        move();
        const float before = list.scrollPosition().y;
        const long long count = g_allocs.load();
        world.Step(1.0f / 60);
        allocs += g_allocs.load() - count;
        travelled += std::abs(list.scrollPosition().y - before);
        state.PauseTiming();
        stage.renderer->Flush();
        state.ResumeTiming();
    }
    world.scene.input().Inject({0, engine::TouchPhase::Ended, world.ui.RootToScreen({centre.x, centre.y + offset})});
    stage.Frame();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    state.counters["scrolled_units_per_frame"] =
        benchmark::Counter(static_cast<double>(travelled), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RankViewScroll)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    g_stage.reset();
    benchmark::Shutdown();
    return 0;
}
