// The desktop loop draws while the game plays or animates, and waits for input while it
// rests (paused or over).
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "app/DesktopApp.h"
#include "app/FrameGate.h"
#include "app/GameWorld.h"
#include "game/GameInputDeal.h"
#include "game/GameLogicMain.h"
#include "game/SandGroupCtrl.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Renderer.h"
#include "ui/UIManager.h"
#include "ui/UI_GameView.h"
#include "ui/UI_GuideView.h"
#include "ui/UI_PauseView.h"

namespace {

TEST(FrameGateTest, RestingGameIsDrawnOnceThenOnlyOnChangeOrAtItsTimer) {
    FrameGate gate;
    constexpr double kNever = FrameGate::kNever;
    const struct {
        double dueIn;
        bool changed;
        double wait;
    } turns[] = {
        {0, false, 0},      {0, false, 0},          // playing: every turn
        {kNever, false, 0},                         // come to rest: drawn as it stands
        {kNever, false, kNever}, {kNever, false, kNever},  // then it waits
        {kNever, true, 0},                          // an event: drawn again
        {kNever, false, kNever},                    // the same picture stays
        {0, false, 0},      {kNever, false, 0},     // playing again, resting again
        {kNever, false, kNever},
        {42, false, 42},    {0, false, 0},          // a timer: asleep until it is due
    };
    for (size_t k = 0; k < std::size(turns); ++k)
        EXPECT_EQ(gate.WaitBeforeFrame({turns[k].dueIn, false}, turns[k].changed, 0), turns[k].wait) << "turn " << k;
}

Uint32 QuitLater(Uint32, void*) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    return 0;
}

void PushKey(SDL_Keycode key) {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
}

// The window's loop on a world without a display: SDL's events and timers only.
class DesktopAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER), 0) << SDL_GetError();
        ASSERT_TRUE(world.ok()) << world.error();
        ASSERT_TRUE(renderer);
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER); }
    static std::unique_ptr<engine::Renderer> NoDisplay() {
        engine::RendererOptions options;
        options.backend = engine::RenderBackend::None;
        return engine::Renderer::Create(options);
    }
    // The window's start-up, then a game as the menu starts one.
    bool StartAGame(DesktopApp& app) {
        if (!app.StartUp()) return false;
        MainUI::UIManager::CloseAllWindows();
        MainUI::UIManager::PushUI<MainUI::UI_GameView>(false);
        world.logic->GameStart(Config::GameType::Normal, false);
        return true;
    }
    // The window's start-up, then the first run's tutorial game, its group in the well and
    // the tutorial at `step`.
    MainUI::UI_GuideView* StartTheTutorial(DesktopApp& app, MainUI::UI_GuideView::GuideStep step) {
        if (!StartAGame(app)) return nullptr;
        world.logic->GameStart(Config::GameType::Normal, true);
        auto* guide = MainUI::UIManager::PushUI<MainUI::UI_GuideView>(true);
        // The guide opens with its animation, at the first step.
        for (int k = 0; k < 60 && guide && (guide->curStep < 1 || !world.group->sandChild); ++k)
            world.Step(1.0f / 60);
        while (guide && guide->curStep < static_cast<int>(step)) guide->Next();
        return guide && world.group->sandChild ? guide : nullptr;
    }
    // The loop until the window is closed `ms` later (or earlier by the game).
    static int LoopFor(DesktopApp& app, Uint32 ms) {
        const SDL_TimerID timer = SDL_AddTimer(ms, QuitLater, nullptr);
        const int rc = app.Loop();
        SDL_RemoveTimer(timer);
        return rc;
    }

    engine::Log::Capture quiet;
    GameWorld world;
    const std::unique_ptr<engine::Renderer> renderer = NoDisplay();
};

// Paused at once and closed 0.6 s later: the loop, which used to draw 60 frames a second
// whatever the game did, draws the paused picture and then waits.
TEST_F(DesktopAppTest, PausedGameWaitsForInputInsteadOfDrawing) {
    long frames = 0;
    double slept = 0;
    {
        DesktopApp app(world, *renderer);
        ASSERT_TRUE(StartAGame(app));
        PushKey(SDLK_ESCAPE);
        const double before = world.scene.RealtimeNow();
        EXPECT_EQ(LoopFor(app, 600), 0);
        frames = app.framesDrawn();
        slept = world.scene.RealtimeNow() - before;
    }
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, 3);
    EXPECT_GE(slept, 0.5);  // real time ran on while the loop slept
    EXPECT_TRUE(MainUI::UIManager::IsShowing<MainUI::UI_PauseView>());  // Escape: the pause menu
}

// Escape opens the pause menu and a second Escape continues the game.
TEST_F(DesktopAppTest, EscapeWorksThePauseMenu) {
    {
        DesktopApp app(world, *renderer);
        ASSERT_TRUE(StartAGame(app));
        PushKey(SDLK_ESCAPE);
        PushKey(SDLK_ESCAPE);
        EXPECT_EQ(LoopFor(app, 300), 0);
    }
    EXPECT_FALSE(MainUI::UIManager::IsShowing<MainUI::UI_PauseView>());
    EXPECT_FALSE(world.logic->gameUIPause);
}

// The keys obey the tutorial's step as the fingers do: on the turning step nothing but Up
// works, and Up moves the tutorial on; letting Down go does not set the standing group
// falling. Escape pauses the tutorial too and a second Escape goes on with it.
TEST_F(DesktopAppTest, TheKeysObeyTheTutorialsStepAndEscapePausesIt) {
    using Guide = MainUI::UI_GuideView::GuideStep;
    DesktopApp app(world, *renderer);
    MainUI::UI_GuideView* guide = StartTheTutorial(app, Guide::Rotate);
    ASSERT_TRUE(guide);
    SandGroupCtrl& group = *world.group;
    const int x = group.offx, y = group.offy;
    for (const SDL_Keycode key : {SDLK_c, SDLK_LEFT, SDLK_RIGHT, SDLK_DOWN, SDLK_SPACE})
        PushKey(key);
    EXPECT_EQ(LoopFor(app, 300), 0);
    EXPECT_FALSE(group.holdGroup);
    EXPECT_EQ(group.offx, x);
    EXPECT_EQ(group.offy, y);
    EXPECT_EQ(group.speed, 0);
    EXPECT_EQ(guide->curStep, static_cast<int>(Guide::Rotate));
    PushKey(SDLK_UP);
    EXPECT_EQ(LoopFor(app, 200), 0);
    EXPECT_EQ(guide->curStep, static_cast<int>(Guide::Move));
    PushKey(SDLK_ESCAPE);
    EXPECT_EQ(LoopFor(app, 200), 0);
    EXPECT_TRUE(MainUI::UIManager::IsShowing<MainUI::UI_PauseView>());
    EXPECT_TRUE(world.logic->gameUIPause);
    PushKey(SDLK_ESCAPE);
    EXPECT_EQ(LoopFor(app, 200), 0);
    EXPECT_FALSE(MainUI::UIManager::IsShowing<MainUI::UI_PauseView>());
    EXPECT_FALSE(world.logic->gameUIPause);
    EXPECT_TRUE(guide->IsShowing());
    EXPECT_EQ(guide->curStep, static_cast<int>(Guide::Move));
    EXPECT_TRUE(world.logic->isGuide);
}

// Work that another thread posts while the loop sleeps (a backend answer) runs at once: the
// post wakes the loop. The timer only ends a loop that never woke.
TEST_F(DesktopAppTest, WorkPostedWhileTheLoopSleepsWakesIt) {
    std::atomic<bool> ran = false;
    {
        DesktopApp app(world, *renderer);
        ASSERT_TRUE(StartAGame(app));
        PushKey(SDLK_ESCAPE);
        std::thread worker([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            engine::MainThread::Post([&] {
                ran = true;
                engine::Application::Quit();
            });
        });
        EXPECT_EQ(LoopFor(app, 20000), 0);
        worker.join();
    }
    EXPECT_TRUE(ran);
    engine::Application::ClearQuitRequest();
}

}  // namespace
