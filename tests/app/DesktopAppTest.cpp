// The desktop loop draws while the game plays or animates, and waits for input while it
// rests (paused or over).
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "app/DesktopApp.h"
#include "app/FrameGate.h"
#include "app/GameWorld.h"
#include "game/GameLogicMain.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderer.h"
#include "ui/UIManager.h"
#include "ui/UI_GameView.h"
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
        EXPECT_EQ(gate.WaitBeforeFrame(turns[k].dueIn, turns[k].changed), turns[k].wait) << "turn " << k;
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

// The window's start-up, then a game as the menu starts one.
bool StartAGame(DesktopApp& app, GameWorld& world) {
    if (!app.StartUp()) return false;
    MainUI::UIManager::CloseAllWindows();
    MainUI::UIManager::PushUI<MainUI::UI_GameView>(false);
    world.logic->GameStart(Config::GameType::Normal, false);
    return true;
}

// Paused at once and closed 0.6 s later: the loop, which used to draw 60 frames a second
// whatever the game did, draws the paused picture and then waits.
TEST(DesktopAppTest, PausedGameWaitsForInputInsteadOfDrawing) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER), 0) << SDL_GetError();
    engine::Log::Capture quiet;
    GameWorld world;
    ASSERT_TRUE(world.ok()) << world.error();
    engine::RendererOptions options;
    options.backend = engine::RenderBackend::None;
    const std::unique_ptr<engine::Renderer> renderer = engine::Renderer::Create(options);
    ASSERT_TRUE(renderer);
    long frames = 0;
    {
        DesktopApp app(world, *renderer);
        ASSERT_TRUE(StartAGame(app, world));
        PushKey(SDLK_ESCAPE);
        const SDL_TimerID timer = SDL_AddTimer(600, QuitLater, nullptr);
        EXPECT_EQ(app.Loop(), 0);
        SDL_RemoveTimer(timer);
        frames = app.framesDrawn();
    }
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, 3);
    EXPECT_TRUE(MainUI::UIManager::IsShowing<MainUI::UI_PauseView>());  // Escape: the pause menu
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

// Escape opens the pause menu and a second Escape continues the game.
TEST(DesktopAppTest, EscapeWorksThePauseMenu) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER), 0) << SDL_GetError();
    engine::Log::Capture quiet;
    GameWorld world;
    engine::RendererOptions options;
    options.backend = engine::RenderBackend::None;
    const std::unique_ptr<engine::Renderer> renderer = engine::Renderer::Create(options);
    {
        DesktopApp app(world, *renderer);
        ASSERT_TRUE(StartAGame(app, world));
        PushKey(SDLK_ESCAPE);
        PushKey(SDLK_ESCAPE);
        const SDL_TimerID timer = SDL_AddTimer(300, QuitLater, nullptr);
        EXPECT_EQ(app.Loop(), 0);
        SDL_RemoveTimer(timer);
    }
    EXPECT_FALSE(MainUI::UIManager::IsShowing<MainUI::UI_PauseView>());
    EXPECT_FALSE(world.logic->gameUIPause);
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

}  // namespace
