// The screens the main menu leads to, on the embedded backend after the program's own
// start-up to the menu (a returning player with Zen mode unlocked and plenty of items).
// Elements are clicked through the real touch dispatch; headless frames of 1/60 s are
// stepped back to back and wait for the backend's answers; a screen is open when its open
// animation has ended, the backend has answered what it asked and its first frame is drawn
// into the off-screen renderer (the rasteriser's flush left out).
//
// BM_OpenScreenFirstTime/NAME: the first opening in a program just started, the screen's
// package objects made then. Target: 30 ms.
// BM_OpenScreenAgain/NAME: later openings of the same screen. Target: 5 ms.
// BM_ItemPickingFlow: the picking screen opened from the menu, four items chosen, the choice
// confirmed and consumed on the service, up to the game running with the four items in its
// slots. Target: 50 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "../tests/online/NtpServer.h"
#include "OffscreenRenderer.h"
#include "OnlineProgram.h"
#include "app/UiSnapshot.h"
#include "build_settings.h"
#include "game/GameLogicMain.h"
#include "online/NetworkTime.h"
#include "platform/backend/Service.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/uikit/Window.h"
#include "ui/UIManager.h"
#include "ui/WindowNormal.h"

namespace {

using Clock = std::chrono::steady_clock;

// One screen the menu opens: the clicks that lead from the menu to where it is opened (not
// timed), the click that opens it, and the clicks that close it again and lead back there.
struct Screen {
    const char* name;
    const char* item;  // its package item
    std::vector<const char*> leadUp;
    const char* open;
    std::vector<const char*> close;
};

const char* const kStart = "MainMenuView/ButtonStart";
const char* const kConfirm = "PickSkillView/ButtonOk";

const std::vector<Screen> kScreens = {
    {"PickNormal", "PickSkillView", {}, kStart, {"PickSkillView/ButtonCancel"}},
    {"PickZen", "PickSkillView", {}, "MainMenuView/ButtonZen", {"PickSkillView/ButtonCancel"}},
    {"PickDaily", "PickSkillView", {}, "MainMenuView/ButtonDaily", {"PickSkillView/ButtonCancel"}},
    {"Bag", "PackBagView", {}, "MainMenuView/ButtonPack", {"PackBagView/ButtonClose"}},
    {"RankNormal", "RankView", {}, "MainMenuView/ButtonRank", {"RankView/ButtonBack"}},
    {"RankDaily", "RankView", {}, "MainMenuView/ButtonRankDaily", {"RankView/ButtonBack"}},
    {"Settings", "SettingView", {}, "MainMenuView/ButtonSetting", {"SettingView/ButtonBack"}},
    // The game leaves through the pause menu's abandon; the next start is picked again.
    {"Game", "GameView", {kStart}, kConfirm,
     {"GameView/ButtonPause", "PauseView/ButtonBack", "ConformCancelView/ButtonOk", kStart}},
    {"Tuning", "DebugView", {kStart, kConfirm}, "GameView/ButtonTest", {"DebugView/ButtonContinue"}},
};

// The skill items of a new account, granted many times over so that every run can use four.
const std::vector<const char*> kSkillItems = {"10000", "10001", "10002", "10004"};

struct Machine {
    onlinetest::NtpServer ntp;
    std::string folder = bench::MakeTempFolder();
    std::string error;

    // A returning player with Zen mode unlocked (three unlock videos watched) and 250 of
    // each skill item.
    bool Prepare() {
        engine::Log::SetQuiet(true);
        NetworkTime::GetInstance()->TIME_SERVER_URL = ntp.Address();
        std::string playFabId;
        {
            bench::OnlineProgram first(folder);
            if (!first.Register("沙粒玩家0042")) return Fail("the first login failed");
            playFabId = first.world.account.roleId;
        }
        engine::MainThread::Drain();
        auto service = backend::Service::Open(
            {folder, std::string(build_settings::kAssetDir) + "/backend", build_settings::kBackendTitleId, {}}, error);
        if (!service) return false;
        const auto account = service->accounts().FindByPlayFabId(playFabId);
        if (!account) return Fail("no account for the player");
        backend::Database::Transaction tx(service->database());
        service->statistics().Update(account->id, AccountSDK::kUnlockZenTimes, 3, service->Now());
        for (const char* item : kSkillItems) service->inventory().Grant(account->id, item, 250, service->Now());
        tx.Commit();
        return true;
    }
    bool Fail(const char* why) {
        error = why;
        return false;
    }
    ~Machine() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

Machine* g_machine = nullptr;

// The program started up to the main menu, with a renderer for the frames that are drawn.
struct Run {
    std::unique_ptr<bench::OnlineProgram> program = std::make_unique<bench::OnlineProgram>(
        g_machine->folder, bench::OnlineProgram::Ready::Nothing);
    std::unique_ptr<engine::Renderer> renderer = Offscreen();
    bool ok = program->StartUp() && renderer && Settle("MainMenuView");

    ~Run() {
        program->Run([&] { return !program->world.account.Busy(); });
        program.reset();
        engine::MainThread::Drain();
    }
    // Frames until the window of package item `item` is shown with its open animation
    // ended, the backend has answered and nothing waits.
    bool Settle(const char* item) {
        GameWorld& world = program->world;
        return program->Run([&] {
            const uikit::Window* window = UiSnapshot(world.ui).FindWindow(item);
            const auto* normal = dynamic_cast<const MainUI::WindowNormal*>(window);
            return normal && !normal->animating() && !world.account.Busy() && engine::MainThread::PendingCount() == 0 &&
                   !MainUI::UIManager::loadingShown();
        });
    }
    bool Click(const char* path, const char* opens) { return program->Click(path) && Settle(opens); }
    // The clicks of `paths`, each followed by the backend's answers and the frames that move
    // the windows; the menu's offer of a support video, when it comes, is declined.
    bool Clicks(const std::vector<const char*>& paths) {
        for (const char* path : paths) {
            if (!program->Click(path) || !program->Run([&] { return !program->world.account.Busy(); })) return false;
            for (int k = 0; k < 20; ++k) program->world.Step();
            if (UiSnapshot(program->world.ui).FindWindow("ConformGetMoneyView") && !Clicks({"ConformGetMoneyView/ButtonCancel"}))
                return false;
        }
        return true;
    }
    // The UI drawn once; Flush (the rasteriser) is left to the caller.
    void Draw() {
        renderer->BeginFrame({0, 0, 0, 1});
        program->world.ui.Draw(*renderer);
    }
    // What the player sees before the click, drawn and flushed: the program has drawn it
    // already (its images are textures, its glyphs cached) when the player clicks.
    void DrawWhatIsShown() {
        Draw();
        renderer->Flush();
    }
};

// The screen opened from where it opens, drawn once: false when it did not open.
bool OpenTimed(Run& run, const Screen& screen) {
    if (!run.Click(screen.open, screen.item)) return false;
    run.Draw();
    return true;
}

void Skip(benchmark::State& state, const Run& run, const std::string& what) {
    const std::string& why = run.program->clickError;
    state.SkipWithError((what + (why.empty() ? "" : ": " + why)).c_str());
}

void BM_OpenScreenFirstTime(benchmark::State& state, const Screen& screen) {
    for (auto _ : state) {
        state.PauseTiming();
        Run run;
        if (!run.ok || !run.Clicks(screen.leadUp) || !run.program->Still(screen.open))
            return Skip(state, run, "the program did not reach the screen's opener");
        run.DrawWhatIsShown();
        state.ResumeTiming();
        const bool opened = OpenTimed(run, screen);
        state.PauseTiming();
        run.renderer->Flush();
        if (!opened) return Skip(state, run, "the screen did not open");
        state.ResumeTiming();
    }
}

void BM_OpenScreenAgain(benchmark::State& state, const Screen& screen) {
    Run run;
    if (!run.ok || !run.Clicks(screen.leadUp) || !OpenTimed(run, screen))
        return Skip(state, run, "the screen did not open");
    run.renderer->Flush();
    for (auto _ : state) {
        state.PauseTiming();
        const bool back = run.Clicks(screen.close) && run.program->Still(screen.open);
        run.DrawWhatIsShown();
        state.ResumeTiming();
        const bool opened = back && OpenTimed(run, screen);
        state.PauseTiming();
        run.renderer->Flush();
        state.ResumeTiming();
        if (!opened) return Skip(state, run, "the screen did not open again");
    }
}

void BM_ItemPickingFlow(benchmark::State& state) {
    Run run;
    if (!run.ok) return Skip(state, run, "the program did not reach the main menu");
    GameLogicMain& logic = *run.program->world.logic;
    const std::vector<const char*> leave = {"GameView/ButtonPause", "PauseView/ButtonBack", "ConformCancelView/ButtonOk"};
    // The first run also makes the picking screen and the game screen.
    double firstMs = -1;
    for (auto _ : state) {
        state.PauseTiming();
        run.program->Still(kStart);
        run.DrawWhatIsShown();
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        bool done = run.Click(kStart, "PickSkillView");
        for (int i = 0; done && i < 4; ++i) done = run.program->Click("PickSkillView/ListPack/" + std::to_string(i));
        done = done && run.Click(kConfirm, "GameView") && logic.IsGameRun() && logic.skillBag.size() == 4;
        run.Draw();
        if (firstMs < 0) firstMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        state.PauseTiming();
        run.renderer->Flush();
        if (!done || !run.Clicks(leave)) return Skip(state, run, "the picking flow did not reach the game with four items");
        state.ResumeTiming();
    }
    state.counters["first_run_ms"] = firstMs;
}
BENCHMARK(BM_ItemPickingFlow)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Machine machine;
    if (!machine.Prepare()) {
        std::fprintf(stderr, "menu_bench: %s\n", machine.error.c_str());
        return 1;
    }
    g_machine = &machine;
    for (const Screen& screen : kScreens) {
        benchmark::RegisterBenchmark((std::string("BM_OpenScreenFirstTime/") + screen.name).c_str(),
                                     BM_OpenScreenFirstTime, screen)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(8);
        benchmark::RegisterBenchmark((std::string("BM_OpenScreenAgain/") + screen.name).c_str(), BM_OpenScreenAgain,
                                     screen)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(30);
    }
    benchmark::RunSpecifiedBenchmarks();
    g_machine = nullptr;
    benchmark::Shutdown();
    return 0;
}
