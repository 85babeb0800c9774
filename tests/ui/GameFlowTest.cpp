// The dialogs that end, pause and continue a game, clicked as a player would: the rebirth
// offer and its reward screen, the game-over screen with the daily gift, the pause menu with
// save, resume and abandon, and the Zen unlock offer. The videos play on the desktop ad
// network and their rewards come from the embedded backend.
#include <filesystem>

#include "platform/engine/MainThread.h"

#include "config/Item.h"
#include "online/AccountSDK.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/uikit/Root.h"
#include "services/ConfigCtrl.h"
#include "services/EventArgs.h"
#include "services/GameRoot.h"
#include "services/SaveData.h"
#include "services/StatisticsCtrl.h"
#include "ui/OnlineGameUi.h"
#include "ui/UIHelper.h"
#include "ui/UI_ComGoodsTips.h"
#include "ui/UI_ConformCancelView.h"
#include "ui/UI_ConformGetMoneyView.h"
#include "ui/UI_ConformRebornView.h"
#include "ui/UI_ConformUnlockZenView.h"
#include "ui/UI_ConformView.h"
#include "ui/UI_GameOverView.h"
#include "ui/UI_GameView.h"
#include "ui/UI_GetGoodsView.h"
#include "ui/UI_MainMenuView.h"
#include "ui/UI_RewardItem.h"

namespace {

using namespace MainUI;
// The tests begin with a game already on stage from the base fixture, so the one about the menu's
// Zen offer closes all windows first. Nothing is overridden here; the additions are a shortcut to
// the game-over screen and a way to lose at will.
class GameFlowTest : public uitest::OnlineGameUi {
protected:
    UI_GameOverView& over() { return *UIManager::Get<UI_GameOverView>(); }
    // The game ends as a landing above the well ends it.
    void Lose() {
        Frames(2);
        // Set before the loss because the dialogs take the score over: the rebirth offer is
        // checked for 4321 and the game-over screen for the text "4321".
        logic.score = 4321;
        logic.GameOver({});
        Frames(12);
    }
};

// Covers the whole life of the one rebirth: two videos that earn nothing, one watched to its end,
// the reward screen, the resumed game, and a second loss that no longer gets the offer.
TEST_F(GameFlowTest, ARebirthAfterTheVideoGrantsFourItemsAndTheGameGoesOn) {
    Lose();
    ASSERT_TRUE(Shown("ConformRebornView"));
    EXPECT_EQ(UIManager::Get<UI_ConformRebornView>()->score, 4321);
    // A video that fails or is closed before its end changes nothing.
    for (const auto& v : {ads::VideoScript::FailToPlay("5001", "broken"), ads::VideoScript::CloseAfter(1)}) {
        // The script applies to the next video, so it has to be set before the click that starts
        // one. The offer staying open is what lets the second round, and then the full video, use
        // the same button.
        world.adSdk->ScriptNextVideo(v);
        Click("ConformRebornView/ButtonAd");
        VideoEnds();
        EXPECT_TRUE(Shown("ConformRebornView"));
        EXPECT_FALSE(Shown("GetGoodsView"));
    }
    Watch();
    Click("ConformRebornView/ButtonAd");
    ASSERT_TRUE(Until([&] { return Shown("GetGoodsView"); }));
    Frames(12);
    EXPECT_FALSE(Shown("ConformRebornView"));
    ASSERT_TRUE(Shown("GetGoodsView"));
    // The ids are collected in display order and compared as a vector, so a different order fails
    // as well as a different set. The bag is compared with the same sequence after OK.
    std::vector<int32_t> shown;
    for (const GoodsInfo& g : UIManager::Get<UI_GetGoodsView>()->goods())
        shown.push_back(g.goodsId);
    EXPECT_EQ(shown, (std::vector<int32_t>{10004, 10000, 10005, 10008}));
    // Play must stay stopped while the reward screen is open. It is released some time after OK,
    // once the burst is over, which is why the pause flag is checked again 80 frames (about 1.3
    // seconds) later.
    EXPECT_TRUE(logic.gameUIPause);
    Click("GetGoodsView/ButtonOk");
    EXPECT_EQ(logic.skillBag, (std::vector<int32_t>{10004, 10000, 10005, 10008}));
    EXPECT_FALSE(logic.canReBirth);
    Frames(80);  // the upper sand bursts, then play goes on
    EXPECT_FALSE(logic.gameUIPause);
    EXPECT_EQ(UIManager::Get<UI_GameView>()->m_ListSkill->numItems(), 4);
    // The next loss has no offer: the game-over screen, and the statistics end.
    Lose();
    EXPECT_FALSE(Shown("ConformRebornView"));
    EXPECT_TRUE(Shown("GameOverView"));
    // One end event after two losses: the loss that was answered by a rebirth must not count as
    // the end of the game.
    EXPECT_EQ(Events("VORNE_GAME_END"), 1);
}

TEST_F(GameFlowTest, GivingUpTheRebirthEndsTheGameAndBackGoesToTheMenu) {
    // Settled sand in rows 0 to 10 gives the final check for an empty stage something to clear.
    Pile(10);
    Lose();
    Click("ConformRebornView/ButtonAbandon");
    ASSERT_TRUE(Shown("GameOverView"));
    EXPECT_EQ(over().m_LabelScore->text(), "4321");
    EXPECT_EQ(over().m_type->selectedIndex(), 0);
    EXPECT_EQ(Events("VORNE_GAME_END"), 1);
    // A lost game is not an abandoned one, even when the rebirth was declined. The flag is
    // expected true only in the test that quits through the pause menu.
    EXPECT_FALSE(world.statistics->abandonGame);
    Click("GameOverView/ButtonBack");
    EXPECT_TRUE(Shown("MainMenuView"));
    EXPECT_FALSE(Shown("GameOverView"));
    EXPECT_FALSE(Shown("GameView"));
    EXPECT_EQ(Grains(), 0);
}

TEST_F(GameFlowTest, TheDailyGiftComesAbove10000PointsOncePerGame) {
    struct Case {
        bool daily;
        int score;
        int page;
    };
    // The limit is strict: 10000 with the daily flag stays on page 0 and 10001 reaches page 1,
    // while 50000 without the flag gets nothing. The granted case must stay last, because it
    // leaves the "dailyTips" key in the preferences and the earlier cases expect that key to be
    // missing.
    for (const Case& c : {Case{true, 10000, 0}, Case{false, 50000, 0}, Case{true, 10001, 1}}) {
        // Each case gets its own game id, here "game-10000d", "game-50000n" and "game-10001d", so
        // that one case can't pass for a repeat of another. The last id stays set for the repeat
        // check below the loop.
        world.statistics->gameGuid = "game-" + std::to_string(c.score) + (c.daily ? "d" : "n");
        world.account.CountPlayTimesStart();  // as the picking screen starts each game
        UIManager::PushUI<UI_GameOverView>(false)->SetInfo(c.daily, c.score);
        ClaimEnds();  // the gift's reward screen comes first
        EXPECT_EQ(over().m_type->selectedIndex(), c.page) << c.score;
        EXPECT_EQ(world.prefs.HasKey("dailyTips"), c.page == 1) << c.score;
    }
    EXPECT_EQ(Events("VORNE_AD", Config::newRewardDaily), 1);
    EXPECT_EQ(over().m_ComItem->m_itemInfo.goodsId, 20001);
    EXPECT_EQ(over().m_ComItem->m_LabelCount->text(), "2");
    // The same game again: shown as granted, not claimed twice.
    over().SetInfo(true, 10001);
    EXPECT_EQ(over().m_type->selectedIndex(), 1);
    EXPECT_EQ(Events("VORNE_AD", Config::newRewardDaily), 1);
    // The video doubles it; a failed one leaves the page.
    Frames(12);
    world.adSdk->ScriptNextVideo(ads::VideoScript::FailToPlay("5001", "broken"));
    Click("GameOverView/ButtonAdDaily");
    VideoEnds();
    EXPECT_EQ(over().m_type->selectedIndex(), 1);
    Watch();
    Click("GameOverView/ButtonAdDaily");
    ASSERT_TRUE(Until([&] { return Shown("GetGoodsView"); }));
    Click("GetGoodsView/ButtonOk");  // the two more gifts; then the page changes
    // The page changes some frames after the reward screen is closed, hence the wait. The count
    // then reads 4: the 2 already granted plus the 2 from the video.
    ASSERT_TRUE(Until([&] { return over().m_type->selectedIndex() == 2; }));
    EXPECT_EQ(over().m_ComItem->m_LabelCount->text(), "4");
    // A claim that fails keeps the plain page.
    world.statistics->gameGuid = "another";
    world.account.CountPlayTimesStart();
    world.backendClient->hooks().FailNext(backend::Operation::RewardAdActivity);
    over().SetInfo(true, 20000);
    ClaimEnds();
    EXPECT_EQ(over().m_type->selectedIndex(), 0);
}

TEST_F(GameFlowTest, PauseContinueAndSettingsAboveIt) {
    Frames(2);
    Click("GameView/ButtonPause");
    ASSERT_TRUE(Shown("PauseView"));
    EXPECT_TRUE(logic.gameUIPause);
    Click("PauseView/ButtonSetting");
    EXPECT_TRUE(Shown("SettingView"));
    Click("SettingView/ButtonBack");
    EXPECT_FALSE(Shown("SettingView"));
    EXPECT_TRUE(Shown("PauseView"));
    // Closing the settings returns to the pause menu and must not resume play; that is left to the
    // continue button.
    EXPECT_TRUE(logic.gameUIPause);
    Click("PauseView/ButtonContinue");
    EXPECT_FALSE(Shown("PauseView"));
    EXPECT_FALSE(logic.gameUIPause);
}

TEST_F(GameFlowTest, SaveAndQuitThenResumeFromTheMenu) {
    Pile(20);
    Frames(30);
    // A recognisable score, looked for on the game screen after the resume.
    logic.score = 777;
    const int grains = Grains();
    Click("GameView/ButtonPause");
    Click("PauseView/ButtonSave");
    EXPECT_TRUE(SaveData::CheckSaveData(Config::GameType::Normal));
    EXPECT_TRUE(Shown("MainMenuView"));
    EXPECT_FALSE(Shown("PauseView"));
    EXPECT_EQ(Grains(), 0);
    // Leaving to the menu keeps the pause flag set, and resuming the save is what clears it.
    EXPECT_TRUE(logic.gameUIPause);
    // The menu's start offers the saved game; OK resumes it.
    Click("MainMenuView/ButtonStart");
    ASSERT_TRUE(Until([&] { return Shown("ConformCancelView"); }));  // after the game data
    Frames(12);
    Click("ConformCancelView/ButtonOk");
    EXPECT_TRUE(Shown("GameView"));
    EXPECT_FALSE(Shown("MainMenuView"));
    EXPECT_EQ(UIManager::Get<UI_GameView>()->m_Lable->text(), "777");
    EXPECT_FALSE(logic.gameUIPause);
    EXPECT_GE(Grains(), grains - 64);  // the sand; the falling group is built again from the queue
}

TEST_F(GameFlowTest, ASaveThatCannotBeWrittenKeepsTheGame) {
    Frames(30);
    // A directory now occupies this name in the data folder, so no file can be opened for writing
    // there. The child inside keeps it from being removed as an empty directory would be.
    std::filesystem::create_directories(data.File("sdNormal.new/in-the-way"));
    const int grains = Grains();
    Click("GameView/ButtonPause");
    Click("PauseView/ButtonSave");
    EXPECT_TRUE(Shown("PauseView"));
    EXPECT_TRUE(Shown("ConformView"));
    EXPECT_FALSE(Shown("MainMenuView"));
    // After the failed save the stage must be untouched, whereas a successful one empties it on
    // the way to the menu.
    EXPECT_EQ(Grains(), grains);
}

TEST_F(GameFlowTest, AbandonAsksFirst) {
    Frames(30);
    Click("GameView/ButtonPause");
    Click("PauseView/ButtonBack");
    ASSERT_TRUE(Shown("ConformCancelView"));
    EXPECT_EQ(UIManager::Get<MainUI::UI_ConformCancelView>()->m_LabelText->text(),
              "确定要放弃本局游戏吗？");
    Click("ConformCancelView/ButtonCancel");
    EXPECT_TRUE(Shown("PauseView"));
    // Cancelling must leave no trace: the pause menu is back and no end of game has been reported.
    EXPECT_EQ(Events("VORNE_GAME_END"), 0);
    Click("PauseView/ButtonBack");
    Click("ConformCancelView/ButtonOk");
    EXPECT_TRUE(Shown("MainMenuView"));
    EXPECT_FALSE(Shown("GameView"));
    EXPECT_TRUE(world.statistics->abandonGame);
    EXPECT_EQ(Events("VORNE_STEP"), 2);  // Game_Finish_Abandon, then MainMenu as the menu opens
    EXPECT_EQ(Grains(), 0);
}

TEST_F(GameFlowTest, TheZenUnlockOfferCountsItsVideosAndTheThirdUnlocks) {
    UIManager::CloseAllWindows();
    auto* menu = UIManager::PushUI<UI_MainMenuView>(false);
    ASSERT_TRUE(menu);
    world.account.openBanner = true;
    // One of the three videos is already counted, so the bar starts at a third, 33.3. The account
    // is set up before the offer is filled in, and the two videos below bring the count to 2 and
    // then to the unlock.
    world.account.unlockZenCount = 1;
    auto* offer = UIManager::PushUI<UI_ConformUnlockZenView>(true);
    offer->SetInfo(menu);
    EXPECT_EQ(offer->m_LabelUnlock->shownText().find('2') != std::string::npos, true);
    EXPECT_NEAR(offer->m_ProgressBar->value(), 33.3f, 0.1f);
    EXPECT_EQ(offer->m_colseAd->selectedIndex(), 0);
    Frames(12);
    Watch();
    Click("ConformUnlockZenView/ButtonOk");
    // Both conditions are needed: the count shows that the reward has arrived, and the window that
    // the offer is open again for the next click.
    ASSERT_TRUE(Until([&] { return world.account.unlockZenCount == 2 && Shown("ConformUnlockZenView"); }));
    Frames(12);  // offered again with the progress
    EXPECT_FALSE(UIManager::loadingShown());
    // The second video has to be loaded before the button is pressed again.
    ASSERT_TRUE(Until([&] { return world.adSdk->IsVideoReady(build_settings::kAdVideoPlacement); }));
    Watch();
    Click("ConformUnlockZenView/ButtonOk");
    ASSERT_TRUE(Until([&] { return Shown("ConformView"); }));
    Frames(12);
    EXPECT_TRUE(world.config->zenUnlock);
    ASSERT_TRUE(Shown("ConformView"));
    EXPECT_EQ(UIManager::Get<UI_ConformView>()->m_LabelText->text(),
              "横幅广告已关闭，禅模式已解锁！感谢支持");
    // The mode is already unlocked in the configuration, but the menu keeps its locked look until
    // the message is confirmed.
    EXPECT_EQ(menu->m_zenUnlock->selectedIndex(), 0);
    Click("ConformView/ButtonOk");
    EXPECT_EQ(menu->m_zenUnlock->selectedIndex(), 1);
}

TEST_F(GameFlowTest, TheSupportOfferRunsItsOkOnlyAfterTheVideo) {
    // Records which callback ran and in what order. It must be empty after the failed video, and
    // the final comparison also catches a callback that ran twice.
    std::vector<std::string> log;
    auto* offer = UIManager::PushUI<UI_ConformGetMoneyView>(true);
    offer->SetInfo([&] { log.push_back("ok"); }, [&] { log.push_back("no"); });
    Frames(12);
    world.adSdk->ScriptNextVideo(ads::VideoScript::FailToPlay("5001", "broken"));
    Click("ConformGetMoneyView/ButtonOk");
    VideoEnds();
    EXPECT_TRUE(Shown("ConformGetMoneyView"));
    EXPECT_TRUE(log.empty());
    Watch();
    Click("ConformGetMoneyView/ButtonOk");
    ASSERT_TRUE(Until([&] { return !Shown("ConformGetMoneyView"); }));
    VideoEnds();
    // Opened again without SetInfo, so the cancel button runs the callback given the first time.
    UIManager::PushUI<UI_ConformGetMoneyView>(true);
    Frames(12);
    Click("ConformGetMoneyView/ButtonCancel");
    EXPECT_FALSE(Shown("ConformGetMoneyView"));
    EXPECT_EQ(log, (std::vector<std::string>{"ok", "no"}));
}

TEST_F(GameFlowTest, ATappedRewardShowsItsDescriptionUntilATouchElsewhere) {
    UIManager::PushUI<UI_GetGoodsView>(true)->SetInfo({{10004, 1, {}}}, {});
    Frames(12);
    Click("GetGoodsView/ListMain/0");
    ASSERT_TRUE(world.ui.root().HasAnyPopup());
    EXPECT_EQ(UIHelper::goodsTips()->m_LabelTips->text(),
              world.root->gameDataTable.TbItem.Get(10004)->Desc);
    // The popup sits above the item.
    EXPECT_LT(UIHelper::goodsTips()->BoundsInRoot().y,
              At("GetGoodsView/ListMain/0").BoundsInRoot().y);
    // A bare point near the top of the screen is touched, not an element. The touch must close the
    // popup and leave the reward screen beneath it open.
    Touch(engine::TouchPhase::Began, {540, 100});
    Touch(engine::TouchPhase::Ended, {540, 100});
    EXPECT_FALSE(world.ui.root().HasAnyPopup());
    EXPECT_TRUE(Shown("GetGoodsView"));
}

}  // namespace
