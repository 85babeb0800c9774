// The game screen: score, next queue, hold slot, skill slots with their drag and cancel, the
// buttons that hold the touch input, the on-screen keys, the banner.
#include "game/Config.h"
#include "game/GameInputDeal.h"
#include "game/ItemSkillCtrl.h"
#include "online/AnyThingSDKBanner.h"
#include "online/GoodsInfo.h"
#include "services/ConfigCtrl.h"
#include "services/NotificationCenter.h"
#include "services/SaveData.h"
#include "ui/GameUi.h"
#include "ui/UI_ComHold.h"
#include "ui/UI_GameView.h"
#include "ui/UI_NextBlockItem.h"
#include "ui/UI_PauseView.h"
#include "ui/UI_SkillItem.h"

namespace {

using namespace MainUI;
using engine::TouchPhase;

class GameViewTest : public uitest::GameUi {
protected:
    UI_GameView& view() { return *UIManager::Get<UI_GameView>(); }
    // A new Normal game with `items` in the skill bag, as the item picking starts one.
    void StartWith(std::vector<int32_t> items) {
        std::vector<GoodsInfo> goods;
        for (const int32_t id : items) goods.push_back({id, 1, {}});
        logic.SetSkillBag(goods);
        UIManager::CloseAllWindows();
        UIManager::PushUI<UI_GameView>(false);
        logic.GameStart(Config::GameType::Normal, false);
        Frames(2);
    }
    UI_SkillItem* Slot(int i) {
        return As<UI_SkillItem>("GameView/ListSkill/" + std::to_string(i));
    }
    // A finger from the centre of `path` to a point of the root, over some frames.
    void Drag(const std::string& path, uikit::Vec2 to) {
        const uikit::Vec2 from = At(path).CenterInRoot();
        Touch(TouchPhase::Began, from);
        for (float t = 0.125f; t <= 1; t += 0.125f)
            Touch(TouchPhase::Moved, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        Touch(TouchPhase::Ended, to);
    }
    // The root point over cell (x, y) of the well.
    uikit::Vec2 OverCell(float x, float y) {
        const engine::Vec3 s = world.scene.camera().WorldToScreenPoint({x, y, 0});
        return world.ui.ScreenToRoot({s.x, s.y});
    }
};

TEST_F(GameViewTest, ScoreAndNextQueueFollowTheGame) {
    ASSERT_TRUE(Shown("GameView"));
    EXPECT_FALSE(view().window->modal);
    Frames(2);  // the first group is built and falls
    EXPECT_EQ(view().m_Lable->text(), "0");
    ASSERT_EQ(view().m_ListNext->numItems(), 3);
    const auto& queue = world.group->groupQue;
    for (int i = 0; i < 3; ++i) {
        auto* entry = dynamic_cast<UI_NextBlockItem*>(view().m_ListNext->ItemObject(i));
        ASSERT_TRUE(entry);
        const BockGroupType& g = queue[static_cast<size_t>(i)];
        EXPECT_EQ(entry->m_Next->selectedIndex(), i == 0 ? 1 : 0);
        EXPECT_EQ(entry->m_LoaderBlock->url(),
                  Config::GroupTypeUrl[static_cast<size_t>(g.groupType)]);
        EXPECT_EQ(entry->m_LoaderBlock->rotation(), static_cast<float>(g.rotateCount * 90));
        EXPECT_EQ(entry->m_LoaderBlock->tint, Config::ColorNext[static_cast<size_t>(g.color)]);
    }
    EventScore score;
    score.score = 1234;
    NotificationCenter::Get().PostDispatchEvent(ENotificationMsgType::EScoreChange, score);
    EXPECT_EQ(view().m_Lable->text(), "1234");
}

TEST_F(GameViewTest, TheHoldSlotShowsTheHeldGroupAndIsGreyUntilTheNextGroup) {
    Frames(2);
    UI_ComHold& hold = *view().m_ButtonHold;
    EXPECT_FALSE(hold.m_LoaderBlock->visible());
    const BockGroupType falling = *world.group->curGroup;
    Click("GameView/ButtonHold");
    ASSERT_TRUE(world.group->holdGroup);
    EXPECT_TRUE(hold.m_LoaderBlock->visible());
    EXPECT_EQ(hold.m_LoaderBlock->url(),
              Config::GroupTypeUrl[static_cast<size_t>(falling.groupType)]);
    EXPECT_FALSE(hold.enabled());  // refused until the next landing
    // Land everything: the next group is built and the slot works again.
    for (int k = 0; k < 600 && !hold.enabled(); ++k) {
        world.input->quickDown();
        Frames();
    }
    EXPECT_TRUE(hold.enabled());
}

// A new or resumed game's queue and hold slot show from its start, not only from its first
// group: the last game's held group and greyed slot must not stay on the screen meanwhile.
TEST_F(GameViewTest, ANewOrResumedGameShowsItsOwnQueueAndHoldSlotFromItsStart) {
    Frames(2);
    Click("GameView/ButtonHold");  // a held group, and holding refused until the landing
    ASSERT_TRUE(SaveData::SaveDataCreate(Config::GameType::Normal));
    const std::optional<SaveData> save = SaveData::LoadSaveData(Config::GameType::Normal);
    ASSERT_TRUE(save && save->holdGroup && save->newHold);
    const auto shows = [&](const std::optional<BockGroupType>& held, bool refused,
                           const std::vector<BockGroupType>& queue) {
        const UI_ComHold& hold = *view().m_ButtonHold;
        EXPECT_EQ(hold.m_LoaderBlock->visible(), held.has_value());
        if (held) {
            EXPECT_EQ(hold.m_LoaderBlock->url(),
                      Config::GroupTypeUrl[static_cast<size_t>(held->groupType)]);
        }
        EXPECT_EQ(hold.enabled(), !refused);
        ASSERT_EQ(view().m_ListNext->numItems(), 3);
        for (int i = 0; i < 3; ++i) {
            auto* entry = dynamic_cast<UI_NextBlockItem*>(view().m_ListNext->ItemObject(i));
            ASSERT_TRUE(entry);
            const BockGroupType& g = queue[static_cast<size_t>(i)];
            EXPECT_EQ(entry->m_LoaderBlock->url(),
                      Config::GroupTypeUrl[static_cast<size_t>(g.groupType)])
                << i;
            EXPECT_EQ(entry->m_LoaderBlock->tint, Config::ColorNext[static_cast<size_t>(g.color)])
                << i;
        }
    };
    {
        SCOPED_TRACE("a new game");
        StartGame(Config::GameType::Normal);
        shows(std::nullopt, false, world.group->groupQue);
    }
    {
        SCOPED_TRACE("the saved game resumed");
        UIManager::CloseAllWindows();
        UIManager::PushUI<UI_GameView>(false);
        logic.GameStartWithSave(*save, Config::GameType::Normal);
        shows(save->holdGroup, true, {save->groupQue.begin(), save->groupQue.end()});
    }
}

TEST_F(GameViewTest, ThePauseHoldAndTestButtonsHoldTheTouchInput) {
    Frames(2);
    GameInputDeal& input = *world.input;
    const uikit::Vec2 at = At("GameView/ButtonTest").CenterInRoot();
    Touch(TouchPhase::Began, at);
    EXPECT_TRUE(input.pauseInput);
    Touch(TouchPhase::Ended, at);
    Frames(2);
    EXPECT_FALSE(input.pauseInput);  // from the frame after the release
    EXPECT_TRUE(Shown("DebugView"));
    EXPECT_TRUE(logic.gameUIPause);
    Click("DebugView/ButtonContinue");
    EXPECT_FALSE(logic.gameUIPause);
}

TEST_F(GameViewTest, SkillSlotsShowTheFirstFourItemsOfTheBag) {
    struct Case {
        std::vector<int32_t> bag;
        std::vector<bool> filled;
    };
    for (const Case& c : {Case{{10000, 10004}, {true, true, false, false}},
                          Case{{10000, 10001, 10002, 10003, 10005}, {true, true, true, true}},
                          Case{{}, {false, false, false, false}}}) {
        StartWith(c.bag);
        for (int i = 0; i < 4; ++i) {
            UI_SkillItem* slot = Slot(i);
            ASSERT_TRUE(slot);
            EXPECT_EQ(slot->m_empty->selectedIndex(), c.filled[static_cast<size_t>(i)] ? 1 : 0)
                << i;
            EXPECT_EQ(slot->touchable(), c.filled[static_cast<size_t>(i)]) << i;
        }
        if (!c.bag.empty()) {
            EXPECT_EQ(Slot(0)->m_LoaderItem->url(), "ui://MainUI/item_circle_boom");
        }
    }
}

TEST_F(GameViewTest, ASkillDraggedOntoTheCancelTargetIsKeptAndOneDroppedOnTheSandIsUsed) {
    StartWith({10000, 10001});
    Pile(40);
    ItemSkillCtrl& skills = *world.skills;
    // Press: the skill is picked up and the game waits.
    const uikit::Vec2 from = At("GameView/ListSkill/0").CenterInRoot();
    Touch(TouchPhase::Began, from);
    EXPECT_TRUE(skills.bePickSkill);
    EXPECT_TRUE(logic.gameUIPause);
    EXPECT_EQ(view().m_OnSkill->selectedIndex(), 1);
    EXPECT_TRUE(view().m_ButtonCancel->IsShownOnStage());
    // Over the cancel target and released there: nothing is used.
    const uikit::Vec2 cancel = view().m_ButtonCancel->CenterInRoot();
    for (float t = 0.125f; t <= 1; t += 0.125f)
        Touch(TouchPhase::Moved,
              {from.x + (cancel.x - from.x) * t, from.y + (cancel.y - from.y) * t});
    EXPECT_TRUE(world.ui.dragAgent().dragging());
    EXPECT_EQ(world.ui.dragAgent().agent().url(), "ui://MainUI/item_circle_boom");
    EXPECT_EQ(Slot(0)->CenterInRoot(), from);  // the slot itself stays
    EXPECT_TRUE(skills.bePickCancel);
    Touch(TouchPhase::Ended, cancel);
    EXPECT_FALSE(world.ui.dragAgent().dragging());
    EXPECT_EQ(logic.skillBag, (std::vector<int32_t>{10000, 10001}));
    EXPECT_EQ(view().m_OnSkill->selectedIndex(), 0);
    EXPECT_FALSE(logic.gameUIPause);
    // Dropped on the sand: the bomb goes off and its slot empties.
    const int before = Grains();
    Drag("GameView/ListSkill/0", OverCell(40, 20));
    EXPECT_EQ(logic.skillBag, (std::vector<int32_t>{10001}));
    EXPECT_EQ(Slot(0)->m_LoaderItem->url(), "ui://MainUI/item_horizontal_boom");
    EXPECT_EQ(Slot(1)->m_empty->selectedIndex(), 0);
    EXPECT_EQ(view().m_OnSkill->selectedIndex(), 0);
    EXPECT_FALSE(logic.gameUIPause);
    Frames(60);
    EXPECT_LT(Grains(), before);
}

TEST_F(GameViewTest, ABombThatHitsNothingStaysInTheBag) {
    StartWith({10000});
    Drag("GameView/ListSkill/0", OverCell(40, 150));  // an empty well
    EXPECT_EQ(logic.skillBag, (std::vector<int32_t>{10000}));
    EXPECT_EQ(view().m_OnSkill->selectedIndex(), 0);
    // A release on a slot while no skill is picked does nothing.
    uikit::EventContext context;
    Slot(0)->ButtonUpSkill(context);
    EXPECT_EQ(logic.skillBag, (std::vector<int32_t>{10000}));
}

TEST_F(GameViewTest, TheOnScreenKeysFollowTheSettingAndMoveWhileHeld) {
    Frames(2);
    EXPECT_EQ(view().m_virtual->selectedIndex(), 0);
    EXPECT_FALSE(view().m_ButtonLeft->IsShownOnStage());
    Click("GameView/ButtonPause");
    world.config->virtualKey = true;  // changed in the settings while paused
    Click("PauseView/ButtonContinue");
    EXPECT_EQ(view().m_virtual->selectedIndex(), 1);
    const uikit::Vec2 left = At("GameView/ButtonLeft").CenterInRoot();
    Touch(TouchPhase::Began, left);
    EXPECT_TRUE(world.input->virtualLeft);
    Touch(TouchPhase::Ended, left);
    EXPECT_FALSE(world.input->virtualLeft);
}

TEST_F(GameViewTest, TheBannerComesBackOutsideTheTutorialWhileZenIsLocked) {
    // The ad network and its banner come with the online services; the title data switches
    // banners on.
    world.ConnectOnline({data.path(), data.path()});
    world.account.openBanner = true;
    for (int i = 0; i < 90 && !world.banner->beLoad; ++i) Frames();
    ASSERT_TRUE(world.banner->beLoad);
    const ads::Banner& banner = world.adSdk->banner();
    struct Case {
        bool guide, zenUnlock, shown;
    };
    for (const Case& c :
         {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        UIManager::CloseAllWindows();
        EXPECT_FALSE(banner.shown());  // closing the game screen hides it
        logic.isGuide = c.guide;
        world.config->zenUnlock = c.zenUnlock;
        UIManager::PushUI<UI_GameView>(false);
        EXPECT_EQ(banner.shown(), c.shown) << c.guide << c.zenUnlock;
    }
}

}  // namespace
