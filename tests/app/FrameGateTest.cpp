// The window's loop sleeps only while nothing is under way, driven here as the window drives
// it: a frame when the gate asks for one, else real time passes asleep with no frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "app/FrameGate.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/uikit/TextInput.h"
#include "services/ConfigCtrl.h"
#include "services/NotificationCenter.h"
#include "ui/OnlineGameUi.h"
#include "ui/UI_GameView.h"

namespace {

using namespace MainUI;

class FrameGateFlow : public uitest::OnlineGameUi {
protected:
    void SetUp() override {
        OnlineGameUi::SetUp();
        world.scene.SetRealtimeClock([this] { return clock; });
    }
    // Turns of the window's loop until `done` or `seconds` of real time; false when the
    // loop would sleep until the next input, which no player gives here. Like the window it
    // sleeps FrameGate::kIdleWaitMs at most at a time.
    template <class Pred>
    bool Loop(Pred done, double seconds = 30) {
        const double end = clock + seconds;
        while (!done() && clock < end) {
            const double wait = gate.WaitBeforeFrame(FrameGate::NeedOf(world), false, clock);
            if (wait == FrameGate::kNever) return false;
            if (wait > 0) {
                ++sleeps;
                clock += std::min({wait, FrameGate::kIdleWaitMs / 1000.0, end - clock});
                continue;
            }
            Frame();
        }
        return done();
    }
    // Turns of the loop until it would sleep; false when it still steps after 30 s.
    bool UntilAsleep() {
        for (const double end = clock + 30; clock < end; Frame())
            if (gate.WaitBeforeFrame(FrameGate::NeedOf(world), false, clock) > 0) return true;
        return false;
    }
    // One frame, as long as a frame of the window takes; the backend answers in real time
    // on its own thread.
    void Frame() {
        AwaitAnswers();
        clock += kFrame;
        Frames();
    }
    void AwaitAnswers() {
        while (world.backendClient->AnswersAwaited() > 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    // Frames drawn in `seconds` of real time, the loop turning as the window's does: a frame
    // takes a 60th of a second, and one at the lower rate steps the game twice, drawn once.
    int FramesDrawnIn(double seconds) {
        int drawn = 0;
        bool draw = true;
        world.scene.SetRenderer([&] { drawn += draw; });
        for (const double end = clock + seconds; clock < end;) {
            const FrameGate::Need need = FrameGate::NeedOf(world, FrameGate::BatterySaver(world));
            const double wait = gate.WaitBeforeFrame(need, false, clock);
            if (wait == FrameGate::kNever) break;
            if (wait > 0) {
                clock += std::min({wait, FrameGate::kIdleWaitMs / 1000.0, end - clock});
                continue;
            }
            const int steps = gate.steps();
            for (int i = 0; i < steps; ++i) {
                draw = i + 1 == steps;
                AwaitAnswers();
                Frames();
            }
            clock += kFrame;
        }
        world.scene.SetRenderer({});
        return drawn;
    }
    static constexpr double kFrame = 1.0 / 60;
    double clock = 1000;
    FrameGate gate;
    int sleeps = 0;
};

// 复活, the video watched to its end, 收下: the upper sand bursts, the rebirth's wait runs
// out and play goes on, without a key or a click to wake the loop.
TEST_F(FrameGateFlow, ARebirthGoesOnWithoutInput) {
    Frames(2);
    logic.score = 4321;
    logic.GameOver({});
    ASSERT_TRUE(Loop([&] { return Shown("ConformRebornView"); }));
    Frames(12);  // the offer has come in
    Watch();
    Click("ConformRebornView/ButtonAd");
    ASSERT_TRUE(Loop([&] { return Shown("GetGoodsView") && !world.account.Busy(); }));
    Click("GetGoodsView/ButtonOk");
    EXPECT_TRUE(logic.gameUIPause);
    ASSERT_TRUE(Loop([&] { return !logic.gameUIPause; })) << "asleep with the rebirth's wait pending";
    ASSERT_TRUE(Loop([&] { return world.group->sandChild && world.group->offy < Config::visibleHeight; }))
        << "no group came after the rebirth";
}

// In the pause menu the loop sleeps, and wakes for the server time's refresh once a minute
// of real time, while the game stays paused.
TEST_F(FrameGateFlow, APausedGameSleepsAndWakesForTheServerTimeRefresh) {
    UIManager::Get<UI_GameView>()->ButtonPause_CallBack();
    ASSERT_TRUE(UntilAsleep());
    const double due = FrameGate::DueIn(world);
    EXPECT_LE(due, AccountSDK::kTimeRefreshSeconds);
    engine::Log::Capture log;
    auto updated = [&] {
        return std::any_of(log.lines().begin(), log.lines().end(),
                           [](const auto& line) { return line.text.rfind("=====update ", 0) == 0; });
    };
    sleeps = 0;
    ASSERT_FALSE(Loop(updated, due - 1));  // not before it is due
    ASSERT_TRUE(Loop(updated, 2));
    EXPECT_GE(sleeps, 1);
    EXPECT_TRUE(logic.gameUIPause);
    EXPECT_TRUE(UntilAsleep());
    EXPECT_GT(FrameGate::DueIn(world), AccountSDK::kTimeRefreshSeconds - 1);  // the next one, a minute on
}

// Frames drawn a second: a game 60, and 30 with the battery saver; the menu and the game-over
// screen, where only their decorations move, 30; the pause menu, where nothing moves, none.
enum class Screen { Game, Pause, GameOver, Menu };
struct RateCase {
    const char* name;
    Screen screen;
    bool batterySaver;
    int low, high;  // frames drawn in 5 s (one more or less where the clock's sums round)
};
void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

class FrameRate : public FrameGateFlow, public ::testing::WithParamInterface<RateCase> {
protected:
    void Open(Screen screen) {
        if (screen == Screen::Pause) UIManager::Get<UI_GameView>()->ButtonPause_CallBack();
        if (screen != Screen::GameOver && screen != Screen::Menu) return;
        logic.GameOver({});
        ASSERT_TRUE(Loop([&] { return Shown("ConformRebornView"); }));
        Frames(12);
        Click("ConformRebornView/ButtonAbandon");
        ASSERT_TRUE(Loop([&] { return Shown("GameOverView") && !world.account.Busy(); }));
        if (screen == Screen::GameOver) return;
        Click("GameOverView/ButtonBack");
        ASSERT_TRUE(Loop([&] { return Shown("MainMenuView") && !world.account.Busy(); }));
    }
};

TEST_P(FrameRate, FramesDrawnInFiveSeconds) {
    const RateCase& c = GetParam();
    world.config->batterySaver = c.batterySaver;
    Open(c.screen);
    Loop([] { return false; }, 3);  // the screen's entrance has played
    const int drawn = FramesDrawnIn(5);
    EXPECT_GE(drawn, c.low);
    EXPECT_LE(drawn, c.high);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FrameRate,
    ::testing::Values(RateCase{"Game", Screen::Game, false, 299, 301},
                      RateCase{"GameWithTheBatterySaver", Screen::Game, true, 149, 151},
                      RateCase{"PauseMenu", Screen::Pause, false, 0, 0},
                      RateCase{"PauseMenuWithTheBatterySaver", Screen::Pause, true, 0, 0},
                      RateCase{"GameOverScreen", Screen::GameOver, false, 149, 151},
                      RateCase{"MainMenu", Screen::Menu, false, 149, 151},
                      RateCase{"MainMenuWithTheBatterySaver", Screen::Menu, true, 149, 151}),
    [](const auto& test) { return std::string(test.param.name); });

// At rest, each kind of work under way asks for frames at once.
TEST_F(FrameGateFlow, AnythingUnderWayNeedsFramesNow) {
    UIManager::Get<UI_GameView>()->ButtonPause_CallBack();
    ASSERT_TRUE(UntilAsleep());
    const auto field = std::make_shared<uikit::TextInput>();
    const struct {
        const char* what;
        std::function<void()> start;
    } cases[] = {
        {"a routine", [&] { world.scene.routines().Start([]() -> engine::Routine { co_await engine::WaitForSeconds{5}; }()); }},
        {"a tween", [&] { world.scene.tweens().To([](float) {}, 0.0f, 1.0f, 5.0f); }},
        {"work posted to the main thread", [] { engine::MainThread::Post([] {}); }},
        {"a backend request", [&] { world.account.GetGameData({}); }},
        {"the loading indicator", [&] { world.account.SetLoading(true); }},
        {"a text field with the focus", [&] { world.ui.SetFocus(field.get()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.start();
        EXPECT_EQ(FrameGate::DueIn(world), 0);
        world.account.SetLoading(false);
        world.ui.SetFocus(nullptr);
        EXPECT_TRUE(UntilAsleep());
    }
}

}  // namespace
