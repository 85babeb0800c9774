// The main menu of a returning player on the embedded backend, clicked as a player would: the
// support-video prompt's openings, the resume question's two answers, the item picking before
// a new game, the daily challenge with its tries and the video for more, the Zen unlock
// count, the new-player gift, the daily hint, and today's top five with its reload rule. The
// videos play on the desktop ad network.
#include <algorithm>

#include "online/AccountSDK.h"
#include "platform/engine/PlayerPrefs.h"
#include "services/ConfigCtrl.h"
#include "services/SaveData.h"
#include "ui/OnlineGameUi.h"
#include "ui/UI_ConformCancelView.h"
#include "ui/UI_ConformView.h"
#include "ui/UI_DailyRankItem.h"
#include "ui/UI_MainMenuView.h"
#include "ui/UI_PickSkillView.h"
#include "ui/UI_RankView.h"
#include "game/GameLogicMain.h"
#include "platform/backend/Operation.h"
#include "services/StatisticsCtrl.h"

namespace {

using namespace MainUI;
using Mode = Config::GameType;
class MainMenuTest : public uitest::OnlineGameUi {
protected:
    // The menu as a game left it: every window closed, the menu opened again. Unless
    // `prompts`, the support video is no longer offered.
    UI_MainMenuView& OpenMenu(bool prompts = false) {
        // As every way out of a game leaves it: paused and its stage cleared, so that the game
        // the fixture started cannot end under the menu and offer its rebirth there.
        logic.GameSave();
        UIManager::CloseAllWindows();
        if (UI_MainMenuView* shown = UIManager::Get<UI_MainMenuView>(); shown && !prompts) {
            shown->OpenMainMenuTimes = 100;
            shown->openAd = true;
        }
        auto* menu = UIManager::PushUI<UI_MainMenuView>(false);
        Until([&] { return !world.account.Busy(); });
        Frames(40);  // the daily section has slid in
        return *menu;
    }
    // A video watched to its end from a click on `button`, and the reward screen it may bring.
    void WatchFrom(const std::string& button) {
        Watch();
        Click(button);
        ASSERT_TRUE(Until([&] { return !world.adSdk->video().showing() && !world.account.loadingShown; }));
        Frames(12);
        if (Shown("GetGoodsView")) Click("GetGoodsView/ButtonOk");
        ASSERT_TRUE(Until([&] { return !world.account.Busy(); }));
        Frames(12);
    }
    // Other players with today's daily scores `scores`, named "player1" ... in the order
    // they come (with the backend's four-character number after it).
    void DailyScores(const std::vector<int>& scores) {
        auto maker = Maker();
        ASSERT_TRUE(maker);
        for (const int score : scores) {
            const std::string name = "player" + std::to_string(++others_);
            auto login = maker->LoginWithCustomID({build_settings::kBackendTitleId, "other-" + name, true, false});
            ASSERT_TRUE(login.ok());
            const std::string ticket = login.result->SessionTicket;
            ASSERT_TRUE(maker->UpdateUserTitleDisplayName(ticket, {name + "0001"}).ok());
            backend::UpdatePlayerStatisticsRequest r;
            r.Statistics.push_back({AccountSDK::kHighScoreDaily, score});
            ASSERT_TRUE(maker->UpdatePlayerStatistics(ticket, r).ok());
        }
    }
    std::vector<std::string> TopFive(UI_MainMenuView& menu) {
        std::vector<std::string> names;
        for (int k = 0; k < menu.m_ListRankDaily->numItems(); ++k)
            if (auto* row = dynamic_cast<UI_DailyRankItem*>(menu.m_ListRankDaily->ItemObject(k)))
                names.push_back(row->m_LabelName->text());
        return names;
    }
    int others_ = 0;
    // A saved game of `mode` with some sand in it.
    void SaveA(Mode mode) {
        StartGame(mode);
        Pile(6);
        Frames(20);
        ASSERT_TRUE(SaveData::SaveDataCreate(mode));
    }
};

TEST_F(MainMenuTest, TheSupportVideoIsOfferedAtTheThirdOpeningThenEveryFifthFromTheTenth) {
    struct Case {
        const char* name;
        int acceptAt;  // the opening at which the player watches it; 0: always declines
        std::vector<int> offeredAt;
    };
    const Case cases[] = {
        {"declined three times", 0, {3, 10, 15}},
        {"watched at the tenth", 10, {3, 10}},
        {"watched at once", 3, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UI_MainMenuView& menu = OpenMenu(true);
        menu.OpenMainMenuTimes = 1;  // this opening was the first
        menu.openAd = false;
        menu.onTimes = 0;
        std::vector<int> offered;
        for (int opening = 1; opening <= 30; ++opening) {
            if (opening > 1) OpenMenu(true);
            if (!Shown("ConformGetMoneyView")) continue;
            offered.push_back(opening);
            if (opening == c.acceptAt)
                WatchFrom("ConformGetMoneyView/ButtonOk");
            else
                Click("ConformGetMoneyView/ButtonCancel");
            EXPECT_FALSE(Shown("ConformGetMoneyView"));
        }
        EXPECT_EQ(offered, c.offeredAt);
        EXPECT_TRUE(menu.openAd);
    }
}

TEST_F(MainMenuTest, TheResumeQuestionResumesOnOkAndStartsAfreshOnCancel) {
    SaveA(Mode::Zen);  // another mode's save, which nothing here may touch
    world.config->zenUnlock = true;
    for (const bool resume : {true, false}) {
        SCOPED_TRACE(resume ? "OK" : "Cancel");
        SaveA(Mode::Normal);
        logic.score = 0;
        OpenMenu();
        Click("MainMenuView/ButtonStart");
        ASSERT_TRUE(Until([&] { return Shown("ConformCancelView"); }));
        Frames(12);
        EXPECT_EQ(UIManager::Get<UI_ConformCancelView>()->m_LabelText->text(), Config::saveTips);
        Click(resume ? "ConformCancelView/ButtonOk" : "ConformCancelView/ButtonCancel");
        EXPECT_FALSE(SaveData::CheckSaveData(Mode::Normal));  // used up either way
        EXPECT_TRUE(SaveData::CheckSaveData(Mode::Zen));
        if (resume) {
            // Straight back into the game, without the item picking.
            EXPECT_TRUE(Shown("GameView"));
            EXPECT_FALSE(Shown("PickSkillView"));
            EXPECT_FALSE(Shown("MainMenuView"));
            EXPECT_EQ(logic.gameType, Mode::Normal);
            EXPECT_FALSE(logic.gameUIPause);
            EXPECT_GT(Grains(), 0);
        } else {
            EXPECT_TRUE(Shown("PickSkillView"));
            EXPECT_FALSE(Shown("GameView"));
            EXPECT_FALSE(UIManager::Get<UI_PickSkillView>()->isZen);
        }
    }
    // Zen's own save is offered from Zen's button.
    OpenMenu();
    Click("MainMenuView/ButtonZen");
    EXPECT_TRUE(Until([&] { return Shown("ConformCancelView"); }));
}

TEST_F(MainMenuTest, ANewGameStartsWhenTheItemPickingConfirms) {
    struct Case {
        const char* button;
        Mode mode;
    };
    world.config->zenUnlock = true;
    for (const Case& c : {Case{"MainMenuView/ButtonStart", Mode::Normal}, Case{"MainMenuView/ButtonZen", Mode::Zen}}) {
        SCOPED_TRACE(c.button);
        OpenMenu();
        Click(c.button);
        ASSERT_TRUE(Until([&] { return Shown("PickSkillView"); }));  // after the game data
        Frames(12);
        UI_PickSkillView& pick = *UIManager::Get<UI_PickSkillView>();
        EXPECT_EQ(pick.isZen, c.mode == Mode::Zen);
        EXPECT_FALSE(pick.isDaily);
        ASSERT_TRUE(pick.callBack);
        pick.callBack();  // what the picking screen's OK runs once the items are consumed
        Frames();
        EXPECT_TRUE(Shown("GameView"));
        EXPECT_FALSE(Shown("MainMenuView"));
        EXPECT_FALSE(Shown("PickSkillView"));
        EXPECT_EQ(logic.gameType, c.mode);
        EXPECT_TRUE(logic.IsGameRun());
    }
    // A new player's journey: the first Normal game from the menu is reported, Zen is not.
    const std::vector<std::string> steps = JourneySteps();
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "Game_Normal"), 1);
}

TEST_F(MainMenuTest, ThreeUnlockVideosFromTheMenuUnlockZen) {
    world.account.openBanner = false;
    UI_MainMenuView& menu = OpenMenu();
    EXPECT_EQ(menu.m_zenUnlock->selectedIndex(), 0);
    EXPECT_EQ(menu.m_ButtonUnlock_closeAd->selectedIndex(), 1);  // the banner is off
    EXPECT_EQ(menu.m_ButtonUnlock_LabelNumber->text(), "0/3");
    // A video that is not watched to its end counts nothing.
    ASSERT_TRUE(VideoReady());
    world.adSdk->ScriptNextVideo(ads::VideoScript::CloseAfter(1));
    Click("MainMenuView/ButtonUnlock");
    VideoEnds();
    EXPECT_EQ(world.account.unlockZenCount, 0);
    for (const char* shown : {"1/3", "2/3"}) {
        WatchFrom("MainMenuView/ButtonUnlock");
        EXPECT_EQ(menu.m_ButtonUnlock_LabelNumber->text(), shown);
        ASSERT_TRUE(Shown("ConformUnlockZenView"));
        Click("ConformUnlockZenView/ButtonCancel");
    }
    EXPECT_NEAR(menu.m_ButtonUnlock_ProgressBar->value(), 66.7f, 0.1f);
    WatchFrom("MainMenuView/ButtonUnlock");
    EXPECT_TRUE(world.config->zenUnlock);
    ASSERT_TRUE(Shown("ConformView"));
    EXPECT_EQ(UIManager::Get<UI_ConformView>()->m_LabelText->text(), "禅模式已解锁！感谢支持");
    Click("ConformView/ButtonOk");
    EXPECT_EQ(menu.m_zenUnlock->selectedIndex(), 1);
    EXPECT_FALSE(UIManager::loadingShown());
    // From now on the menu opens unlocked.
    OpenMenu();
    EXPECT_EQ(menu.m_zenUnlock->selectedIndex(), 1);
}

TEST_F(MainMenuTest, TheNewPlayerGiftGoesOnceItsVideoWasWatched) {
    EXPECT_TRUE(world.account.player.haveNewGift);  // a new account has never watched it
    UI_MainMenuView& menu = OpenMenu();
    EXPECT_EQ(menu.m_gift->selectedIndex(), 1);
    ASSERT_TRUE(VideoReady());
    world.adSdk->ScriptNextVideo(ads::VideoScript::FailToPlay("5001", "broken"));
    Click("MainMenuView/ButtonNewGift");
    VideoEnds();
    EXPECT_EQ(menu.m_gift->selectedIndex(), 1);
    EXPECT_TRUE(world.account.player.haveNewGift);
    WatchFrom("MainMenuView/ButtonNewGift");
    EXPECT_EQ(menu.m_gift->selectedIndex(), 0);
    EXPECT_FALSE(world.account.player.haveNewGift);
}

TEST_F(MainMenuTest, TheDailyHintGoesOnceTheDailyGiftWasEarned) {
    UI_MainMenuView& menu = OpenMenu();
    EXPECT_TRUE(menu.m_ComTips->visible());
    world.prefs.SetInt("dailyTips", 1);
    OpenMenu();
    EXPECT_FALSE(menu.m_ComTips->visible());
}

TEST_F(MainMenuTest, TheTopFiveRowsShowPlaceMedalAndTheNameWithoutItsNumber) {
    OpenMenu();
    const auto made = UI_DailyRankItem::CreateInstance();
    ASSERT_TRUE(made);
    UI_DailyRankItem& row = *made;
    const struct {
        int number;
        std::string name, shown;
        int page;
    } cases[] = {
        {0, "abc", "abc", 0}, {1, "abcd", "", 1}, {2, "沙粒玩家1a2b", "沙粒玩家", 2}, {3, "ab", "ab", 3}, {4, "playerX0001", "playerX", 3},
    };
    for (const auto& c : cases) {
        row.SetInfo(c.number, c.name, 100);
        EXPECT_EQ(row.m_LabelRank->text(), std::to_string(c.number + 1));
        EXPECT_EQ(row.m_LabelName->text(), c.shown) << c.name;
        EXPECT_EQ(row.m_rankType->selectedIndex(), c.page);
        EXPECT_EQ(row.rank, c.number);
    }
}

// The player was named "Tester" at the naming screen, and the backend keeps it with a number:
// the top five shows the name as it was typed.
TEST_F(MainMenuTest, TheTopFiveShowsANameAsThePlayerTypedIt) {
    DailyScores({50});
    world.account.HighScoreDailyRank(900);
    ASSERT_TRUE(Until([&] { return !world.account.Busy(); }));
    world.config->reloadRankDailyFive = true;
    UI_MainMenuView& menu = OpenMenu();
    EXPECT_EQ(TopFive(menu), (std::vector<std::string>{"Tester", "player1"}));
}

TEST_F(MainMenuTest, WithNoTriesLeftTheDailyButtonOffersAVideoAndStartsNoGame) {
    UI_MainMenuView& menu = OpenMenu();
    EXPECT_EQ(menu.m_ButtonDaily_title->text(), "每日挑战(2/2)");
    EXPECT_EQ(menu.m_ButtonDaily_LabelDay->text(), "15");  // the fixture's server date, 15 June
    // Both of today's tries are used up.
    for (int k = 0; k < 2; ++k) {
        std::optional<Config::ErrorCode> used;
        world.account.StartDailyCount([&](Config::ErrorCode c) { used = c; });
        ASSERT_TRUE(Until([&] { return used.has_value(); }));
        ASSERT_EQ(used, Config::ErrorCode::Success);
    }
    Click("MainMenuView/ButtonDaily");
    ASSERT_TRUE(Until([&] { return Shown("ConformCancelView"); }));
    Frames(12);
    EXPECT_EQ(UIManager::Get<UI_ConformCancelView>()->m_LabelText->text(), Config::addCountsTips);
    EXPECT_EQ(menu.m_ButtonDaily_title->text(), "每日挑战(0/2)");
    EXPECT_FALSE(UIManager::loadingShown());
    // The video adds three tries; the game waits for the next press.
    WatchFrom("ConformCancelView/ButtonOk");
    EXPECT_EQ(menu.m_ButtonDaily_title->text(), "每日挑战(3/5)");
    EXPECT_EQ(world.account.player.leftCount, 3);
    EXPECT_FALSE(Shown("PickSkillView"));
    EXPECT_FALSE(UIManager::loadingShown());
    // Pressed again: the day's level and the item picking, then the daily game.
    Click("MainMenuView/ButtonDaily");
    ASSERT_TRUE(Until([&] { return Shown("PickSkillView"); }));
    Frames(12);
    UI_PickSkillView& pick = *UIManager::Get<UI_PickSkillView>();
    EXPECT_TRUE(pick.isDaily);
    EXPECT_FALSE(UIManager::loadingShown());
    world.statistics->dailyStartDay = 0;
    pick.callBack();
    Frames();
    EXPECT_TRUE(Shown("GameView"));
    EXPECT_FALSE(Shown("MainMenuView"));
    EXPECT_EQ(logic.gameType, Mode::Daily);
    EXPECT_EQ(world.statistics->dailyStartDay, world.account.curDataTime.day);
    EXPECT_TRUE(logic.IsGameRun());
}

TEST_F(MainMenuTest, TheTopFiveIsFetchedOnlyWhenAReloadIsDue) {
    // Nobody has played today yet.
    UI_MainMenuView& menu = OpenMenu();
    EXPECT_EQ(menu.m_state->selectedIndex(), 1);
    EXPECT_FALSE(world.config->reloadRankDailyFive);
    DailyScores({50, 40, 30, 20, 10, 5});
    world.config->reloadRankDailyFive = true;
    OpenMenu();
    EXPECT_EQ(menu.m_state->selectedIndex(), 0);
    const std::vector<std::string> first = {"player1", "player2", "player3", "player4", "player5"};
    EXPECT_EQ(TopFive(menu), first);
    // A new leader meanwhile: the menu keeps its list until a reload is due.
    DailyScores({99});
    OpenMenu();
    EXPECT_EQ(TopFive(menu), first);
    world.config->reloadRankDailyFive = true;
    OpenMenu();
    EXPECT_EQ(TopFive(menu)[0], "player7");
    // A failed request leaves the spinner and keeps the reload due.
    world.config->reloadRankDailyFive = true;
    world.backendClient->hooks().FailNext(backend::Operation::GetLeaderboard, 1);
    OpenMenu();
    EXPECT_EQ(menu.m_state->selectedIndex(), 2);
    EXPECT_TRUE(world.config->reloadRankDailyFive);
    EXPECT_TRUE(Shown("ConformView"));  // the backend's error
}

TEST_F(MainMenuTest, TheLeaderboardButtonsOpenTheBoardOnTheirOwnTab) {
    DailyScores({70, 60});
    OpenMenu();
    world.config->reloadRankDaily = true;
    Click("MainMenuView/ButtonRankDaily");
    ASSERT_TRUE(Until([&] { return !world.account.Busy(); }));
    UI_RankView& rank = *UIManager::Get<UI_RankView>();
    EXPECT_TRUE(Shown("RankView"));
    EXPECT_EQ(rank.m_rankType->selectedIndex(), 1);
    EXPECT_EQ(rank.m_ListRankDaily->numItems(), 2);
    Click("RankView/ButtonBack");
    world.config->reloadRankNormal = true;
    Click("MainMenuView/ButtonRank");
    ASSERT_TRUE(Until([&] { return !world.account.Busy(); }));
    EXPECT_EQ(rank.m_rankType->selectedIndex(), 0);
    EXPECT_FALSE(world.config->reloadRankNormal);  // the Normal board was fetched
}

}  // namespace
