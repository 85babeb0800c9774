// The splash screen at start-up: its intro and the login run together and it leaves only
// when both have finished, whichever ends first; a returning player then meets the main
// menu, a new one the naming screen.
#include <gmock/gmock.h>
#include <chrono>
#include <thread>

#include "online/OnlineWorld.h"
#include "game/GameLogicMain.h"
#include "platform/backend/BackendClient.h"
#include "platform/backend/Operation.h"
#include "ui/UI_MainMenuView.h"
#include "ui/UI_NewPlayerView.h"
#include "ui/UI_SplashView.h"

namespace {

using namespace MainUI;

class SplashTest : public onlinetest::OnlineWorld {
protected:
    UI_SplashView& splash() { return *UIManager::Get<UI_SplashView>(); }
    // Frames of 1/60 s without waiting for the backend, with a little real time between
    // them, until `done` or two seconds of real time.
    template <class Pred>
    bool FramesUntil(Pred done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            world->Step();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return true;
    }
};

TEST_F(SplashTest, TheLoginEndsFirstAndTheSplashWaitsForItsIntro) {
    Register("Returning");
    ASSERT_TRUE(world->StartUp()) << world->startupError();
    ASSERT_TRUE(UIManager::IsShowing<UI_SplashView>());
    // Frames wait for every backend answer here, so the login is done within a few frames.
    ASSERT_TRUE(Pump([&] { return splash().sdkComplete; }));
    EXPECT_FALSE(splash().splashComplete);
    EXPECT_FALSE(splash().isNew);
    EXPECT_FALSE(UIManager::IsShowing<UI_MainMenuView>());
    ASSERT_TRUE(Pump([&] { return UIManager::IsShowing<UI_MainMenuView>(); }));
    EXPECT_TRUE(splash().splashComplete);
    EXPECT_FALSE(UIManager::IsShowing<UI_SplashView>());
    EXPECT_FALSE(UIManager::IsShowing<UI_NewPlayerView>());
    EXPECT_THAT(account().roleName, testing::MatchesRegex("Returning[0-9]{4}"));
    EXPECT_FALSE(world->logic->IsGameRun());  // the menu waits for the player
}

TEST_F(SplashTest, TheIntroEndsFirstAndTheSplashWaitsForTheLogin) {
    client().hooks().Delay(backend::Operation::LoginWithCustomID, 0.6);
    ASSERT_TRUE(world->StartUp()) << world->startupError();
    ASSERT_TRUE(FramesUntil([&] { return splash().splashComplete; }));
    EXPECT_FALSE(splash().sdkComplete);
    EXPECT_TRUE(UIManager::IsShowing<UI_SplashView>());
    ASSERT_TRUE(FramesUntil([&] { return !UIManager::IsShowing<UI_SplashView>(); }));
    EXPECT_TRUE(splash().isNew);  // a new machine: its account has no name yet
    EXPECT_TRUE(UIManager::IsShowing<UI_NewPlayerView>());
    EXPECT_FALSE(UIManager::IsShowing<UI_MainMenuView>());
}

TEST_F(SplashTest, ALoginThatStopsAtItsDialogKeepsTheSplash) {
    world->storeSdk->script().NextAgeCheckRefused(store::AgeCheck::kRefused);
    ASSERT_TRUE(world->StartUp()) << world->startupError();
    ASSERT_TRUE(Pump([&] { return splash().splashComplete && AtDialog(); }));
    EXPECT_EQ(MessageShown(), "根据游戏适龄提示您无法游戏");
    EXPECT_TRUE(UIManager::IsShowing<UI_SplashView>());
    EXPECT_FALSE(UIManager::IsShowing<UI_MainMenuView>());
    EXPECT_FALSE(UIManager::IsShowing<UI_NewPlayerView>());
}

}  // namespace
