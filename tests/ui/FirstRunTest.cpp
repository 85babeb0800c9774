// A new player's first run: the naming screen (the store nickname offered, spaces removed as
// typed, short and refused names), then the tutorial game played through all thirteen steps
// with real touches, each step allowing only its move, to the Normal game it turns into.
#include <gmock/gmock.h>
#include "game/GameInputDeal.h"
#include "game/GameLogicMain.h"
#include "game/SandGroupCtrl.h"
#include "online/AnyThingSDKBanner.h"
#include "platform/backend/BackendClient.h"
#include "platform/engine/Log.h"
#include "platform/store/StoreSdk.h"
#include "platform/uikit/Root.h"
#include "platform/uikit/TextInput.h"
#include "services/ConfigCtrl.h"
#include "services/NotificationCenter.h"
#include "ui/OnlineGameUi.h"
#include "ui/UI_ConformView.h"
#include "ui/UI_GameView.h"
#include "ui/UI_GuideView.h"
#include "ui/UI_NewPlayerView.h"

namespace {

using namespace MainUI;
using engine::TouchPhase;
using Guide = UI_GuideView::GuideStep;

class FirstRunTest : public uitest::OnlineGameUi {
protected:
    void SetUp() override { ToNaming(); }

    UI_NewPlayerView& naming() { return *UIManager::Get<UI_NewPlayerView>(); }
    UI_GuideView& guide() { return *UIManager::Get<UI_GuideView>(); }
    std::string Message() {
        const auto* view = UIManager::Get<UI_ConformView>();
        return view && view->IsShowing() ? view->m_LabelText->text() : std::string();
    }
    // The player's typing into the name field: a touch gives it the focus.
    void Type(const std::string& text) {
        Click("NewPlayerView/LabelName");
        world.ui.OnTextInput(text);
        Frames();
    }
    // The name tried with the start button, to the answer of the backend.
    void TryName(const std::string& name) {
        naming().m_LabelName->SetText(name);
        Click("NewPlayerView/ButtonStart");
        Until([&] { return !world.account.Busy() && !UIManager::loadingShown(); });
        Frames(12);
    }
    // A finger on the well, from `from` to `to` (root units) over `moves` frames of moving.
    void Gesture(uikit::Vec2 from, uikit::Vec2 to, int moves) {
        const auto at = [&](float t) {
            return world.ui.RootToScreen({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        };
        world.scene.input().Inject({0, TouchPhase::Began, at(0)});
        Frames();
        for (int k = 1; k <= moves; ++k) {
            world.scene.input().Inject({0, TouchPhase::Moved, at(static_cast<float>(k) / static_cast<float>(moves))});
            Frames();
        }
        world.scene.input().Inject({0, TouchPhase::Ended, at(1)});
        Frames();
    }
    // A finger held on the element at `path` for `frames` frames.
    void Press(const std::string& path, int frames) {
        const uikit::Vec2 at = At(path).CenterInRoot();
        Touch(TouchPhase::Began, at);
        Frames(frames);
        Touch(TouchPhase::Ended, at);
        Frames(2);
    }
    // What a step's page asks of the player.
    enum class Move { None, Tap, DragRight, Flick, Hold, Continue };
    void Do(Move move) {
        switch (move) {
            case Move::None: break;
            case Move::Tap: Gesture({540, 1300}, {540, 1300}, 0); break;
            case Move::DragRight: Gesture({200, 1300}, {1000, 1300}, 24); break;
            case Move::Flick: Gesture({540, 1000}, {540, 1400}, 3); break;
            case Move::Hold: Click("GameView/ButtonHold"); break;
            case Move::Continue: Click("GuideView/ButtonContinue"); break;
        }
    }
    // The step the tutorial shows, once the frames have brought it there.
    bool ReachesStep(Guide step) {
        return Until([&] { return guide().curStep >= static_cast<int>(step); }, 1200) &&
               guide().curStep == static_cast<int>(step);
    }
    struct Permissions {
        bool move, rotate, high, max, hold;
        bool operator==(const Permissions&) const = default;
    };
    Permissions Allowed() const {
        const GameInputDeal& in = *world.input;
        return {in.canMove, in.canRotate, in.canSpeedHigh, in.canSpeedMax, in.canHold};
    }
    // Clicks, each followed by frames until the backend has answered and the windows are in place.
    void ClickAll(const std::vector<const char*>& paths) {
        for (const char* path : paths) {
            Click(path);
            Until([&] { return !world.account.Busy() && !UIManager::loadingShown(); });
            Frames(12);
        }
    }
    // The tutorial game left through the pause menu at its second step (`clicks` from the
    // pause menu to the main menu): the menu comes with an empty stage, and the next game
    // (`next` from the menu) has every move.
    void LeaveTheTutorial(const std::vector<const char*>& clicks, const std::vector<const char*>& next) {
        TryName("沙粒玩家");
        ASSERT_TRUE(ReachesStep(Guide::Rotate));
        ClickAll({"GameView/ButtonPause"});
        ClickAll(clicks);
        EXPECT_TRUE(Shown("MainMenuView"));
        EXPECT_FALSE(Shown("GuideView"));
        EXPECT_EQ(Grains(), 0);
        EXPECT_FALSE(logic.isGuide);
        EXPECT_EQ(Allowed(), (Permissions{true, true, true, true, true}));
        ClickAll(next);
        ASSERT_TRUE(Shown("GameView"));
        EXPECT_EQ(Allowed(), (Permissions{true, true, true, true, true}));
        // A later advance of the guide changes nothing.
        NotificationCenter::Get().PostDispatchEvent(ENotificationMsgType::EGuidePos);
        Frames(12);
        EXPECT_FALSE(Shown("GuideView"));
    }
};

TEST_F(FirstRunTest, TheNameFieldOffersTheStoreNicknameAndDropsSpacesAsTheyAreTyped) {
    EXPECT_EQ(naming().m_LabelName->text(), world.storeSdk->nickname());
    naming().m_LabelName->SetText("");
    Type("a b\xE3\x80\x80" "c ");
    EXPECT_EQ(naming().m_LabelName->text(), "abc");
}

TEST_F(FirstRunTest, ShortAndRefusedNamesKeepTheNamingScreen) {
    const struct {
        std::string name;
        std::string message;  // what the message says
    } cases[] = {
        {"ab", "名字太短啦,最少3个字"},
        {"沙粒", "名字太短啦,最少3个字"},
        {"bad\x7fname", "holds a control character"},  // the backend's reason
        {std::string(22, 'n'), "名字太长啦,最多21个字"},  // no room for the number
        {"Sa\xe2\x80\x8bndy", "名字里不能有看不见的字符"},  // a zero-width space
        {"\xe2\x80\xae" "abc", "名字里不能有看不见的字符"},  // a right-to-left override
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TryName(c.name);
        EXPECT_NE(Message().find(c.message), std::string::npos) << Message();
        EXPECT_TRUE(Shown("NewPlayerView"));
        EXPECT_FALSE(Shown("GameView"));
        EXPECT_FALSE(UIManager::loadingShown());
        EXPECT_EQ(world.account.roleName, "");
        Click("ConformView/ButtonOk");
    }
}

TEST_F(FirstRunTest, ThreeLettersStartTheTutorialWithFourItemsAndNoBanner) {
    TryName("abc");
    EXPECT_THAT(world.account.roleName, testing::MatchesRegex("abc[0-9]{4}"));
    ASSERT_TRUE(Shown("GameView"));
    ASSERT_TRUE(Shown("GuideView"));
    EXPECT_FALSE(Shown("NewPlayerView"));
    EXPECT_TRUE(logic.isGuide);
    EXPECT_EQ(logic.skillBag, (std::vector<int32_t>{10000, 10001, 10004, 10005}));
    // The slots show the four items from the start.
    const UI_GameView& game = *UIManager::Get<UI_GameView>();
    EXPECT_EQ(game.m_ListSkill->numItems(), 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(snapshot.State()["windows"][0]["controllers"]["ListSkill/" + std::to_string(k) + "/empty"], 1);
    EXPECT_FALSE(world.adSdk->banner().shown());
    // Init is no wait of its own: the first step shown is the group coming.
    ASSERT_TRUE(ReachesStep(Guide::WaitNextOne));
    EXPECT_EQ(guide().m_step->selectedIndex(), 1);
    EXPECT_EQ(Allowed(), (Permissions{false, false, false, false, false}));
    EXPECT_DOUBLE_EQ(world.group->speed, world.group->normalSpeed);
}

// Every step of the tutorial, played as its page asks, with the moves it allows.
TEST_F(FirstRunTest, TheTutorialTeachesEveryMoveAndEndsInANormalGame) {
    TryName("沙粒玩家");
    const struct {
        Guide step;
        Permissions allowed;
        bool stands;  // the falling group waits for the player's move
        Move move;
    } steps[] = {
        {Guide::WaitNextOne, {false, false, false, false, false}, false, Move::None},
        {Guide::Rotate, {false, true, false, false, false}, true, Move::Tap},
        {Guide::Move, {true, false, false, false, false}, true, Move::DragRight},
        {Guide::DownOne, {false, false, false, true, false}, true, Move::Flick},
        {Guide::Match, {false, false, false, false, false}, false, Move::None},
        {Guide::WaitNextTwo, {false, false, false, false, false}, false, Move::None},
        {Guide::Hold, {false, false, false, false, true}, true, Move::Hold},
        {Guide::DownTwo, {false, false, false, true, false}, true, Move::Flick},
        {Guide::WaitMatch1, {false, false, false, false, false}, false, Move::None},
        {Guide::WaitMatch1Done, {false, false, false, false, false}, false, Move::None},
        {Guide::WaitMatch2, {false, false, false, false, false}, false, Move::None},
        {Guide::WaitMatch2Done, {false, false, false, false, false}, false, Move::Continue},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(static_cast<int>(s.step));
        ASSERT_TRUE(ReachesStep(s.step));
        EXPECT_EQ(guide().m_step->selectedIndex(), static_cast<int>(s.step));
        EXPECT_EQ(Allowed(), s.allowed);
        if (s.stands) {
            const int y = world.group->offy;
            Frames(30);
            EXPECT_EQ(world.group->offy, y);
            EXPECT_EQ(guide().curStep, static_cast<int>(s.step));  // nothing but the move goes on
        }
        Do(s.move);
    }
    // The thirteenth advance: the tutorial ends and the game goes on as a Normal game.
    Frames(12);
    EXPECT_FALSE(Shown("GuideView"));
    EXPECT_FALSE(logic.isGuide);
    EXPECT_FALSE(logic.gameUIPause);
    EXPECT_EQ(Allowed(), (Permissions{true, true, true, true, true}));
    EXPECT_EQ(logic.gameType, Config::GameType::Normal);
    EXPECT_GT(logic.score, 0);
    Frames(60);
    EXPECT_TRUE(logic.IsGameRun());
    // The new player's journey, each step once and in order.
    EXPECT_EQ(JourneySteps(), (std::vector<std::string>{"GuideStart", "GuideStep_Rotate", "GuideStep_Move",
                                                        "GuideStep_Down", "GuideStep_Hold", "GuideStep_Combo",
                                                        "GuideStep_End"}));
}

// A tap on the hold slot is a hold only on the hold step: elsewhere it neither takes the
// group nor moves the tutorial on.
TEST_F(FirstRunTest, TheHoldSlotHoldsAndMovesTheTutorialOnOnlyAtTheHoldStep) {
    TryName("沙粒玩家");
    ASSERT_TRUE(ReachesStep(Guide::WaitNextOne));
    ASSERT_TRUE(Until([&] { return world.group->sandChild.has_value(); }));
    for (const Guide step : {Guide::WaitNextOne, Guide::Rotate}) {
        SCOPED_TRACE(static_cast<int>(step));
        ASSERT_TRUE(ReachesStep(step));
        Do(Move::Hold);
        EXPECT_EQ(guide().curStep, static_cast<int>(step));
        EXPECT_FALSE(world.group->holdGroup);
        EXPECT_FALSE(world.group->newHold);
    }
}

// With the on-screen keys the whole tutorial is played by its buttons, each working only on
// the step that teaches it; the turn button moves the turning step on as a tap does.
TEST_F(FirstRunTest, TheOnScreenKeysPlayTheTutorialEachOnlyOnItsStep) {
    world.config->virtualKey = true;
    TryName("沙粒玩家");
    ASSERT_TRUE(ReachesStep(Guide::Rotate));
    // Not yet allowed: moving, dropping, holding. The group stands where it is.
    const int x = world.group->offx, y = world.group->offy;
    Press("GameView/ButtonLeft", 30);
    Click("GameView/ButtonDown");
    Click("GameView/ButtonHold");
    EXPECT_EQ(world.group->offx, x);
    EXPECT_EQ(world.group->offy, y);
    EXPECT_FALSE(world.group->holdGroup);
    EXPECT_EQ(guide().curStep, static_cast<int>(Guide::Rotate));
    Click("GameView/ButtonRotate");
    ASSERT_TRUE(ReachesStep(Guide::Move));
    Click("GameView/ButtonRotate");  // turning is over
    EXPECT_EQ(guide().curStep, static_cast<int>(Guide::Move));
    Press("GameView/ButtonRight", 90);  // to the right wall
    ASSERT_TRUE(ReachesStep(Guide::DownOne));
    EXPECT_GT(world.group->offx, x);
    Click("GameView/ButtonDown");
    ASSERT_TRUE(ReachesStep(Guide::Hold));
    Click("GameView/ButtonHold");
    ASSERT_TRUE(ReachesStep(Guide::DownTwo));
    EXPECT_TRUE(world.group->holdGroup);
    Click("GameView/ButtonDown");
    ASSERT_TRUE(ReachesStep(Guide::WaitMatch2Done));
    Click("GuideView/ButtonContinue");
    EXPECT_FALSE(Shown("GuideView"));
    EXPECT_FALSE(logic.isGuide);
}

// The configuration refresh fails: its message is shown over the tutorial's first page, and
// the tutorial waits until it has been read.
TEST_F(FirstRunTest, AFailedRefreshShowsItsErrorOverTheTutorialsFirstPage) {
    // The naming reads the start-up title data first; the read after it is the refresh.
    struct RefreshFails {
        explicit RefreshFails(backend::TestHooks& hooks) {
            engine::Log::SetSink([&hooks](const engine::Log::Line& line) {
                if (line.text == "===游戏数据加载完毕===")
                    hooks.FailNext(backend::Operation::GetTitleData);
            });
        }
        ~RefreshFails() { engine::Log::SetSink({}); }
    } refreshFails(world.backendClient->hooks());
    TryName("沙粒玩家");
    ASSERT_TRUE(Shown("GuideView"));
    EXPECT_NE(Message().find(Config::playfabError), std::string::npos) << Message();
    const std::vector<uikit::Window*> windows = world.ui.root().windows();
    ASSERT_FALSE(windows.empty());
    EXPECT_EQ(windows.back(), UIManager::Get<UI_ConformView>()->window);  // over the tutorial
    EXPECT_EQ(guide().curStep, static_cast<int>(Guide::WaitNextOne));
    Frames(180);  // the first page waits for the message
    EXPECT_EQ(guide().curStep, static_cast<int>(Guide::WaitNextOne));
    Click("ConformView/ButtonOk");
    EXPECT_EQ(Message(), "");
    EXPECT_TRUE(logic.isGuide);
    ASSERT_TRUE(ReachesStep(Guide::Rotate));  // the tutorial goes on
}

TEST_F(FirstRunTest, ATutorialGameSavedAndResumedHasEveryMove) {
    LeaveTheTutorial({"PauseView/ButtonSave"}, {"MainMenuView/ButtonStart", "ConformCancelView/ButtonOk"});
}

TEST_F(FirstRunTest, AnAbandonedTutorialLeavesEveryMoveToTheNextGame) {
    LeaveTheTutorial({"PauseView/ButtonBack", "ConformCancelView/ButtonOk"},
                     {"MainMenuView/ButtonStart", "PickSkillView/ButtonOk"});
}

}  // namespace
