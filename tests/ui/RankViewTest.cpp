// The leaderboard screen on the embedded backend: its three tabs with their boards and the
// player's own row, reloads only when due, empty boards, failed reads, and the rows' names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ScreenWorld.h"
#include "services/ConfigCtrl.h"
#include "ui/UI_RankItem.h"
#include "ui/UI_RankView.h"

namespace uitest {
namespace {

using MainUI::UI_RankItem;
using MainUI::UI_RankView;
using MainUI::UIManager;

class RankViewTest : public ScreenWorld {
protected:
    // Twenty players with 10, 20, ... 200 points on the Normal and Daily boards, and the
    // player of this machine with 155 (Normal), 500 (Daily) and 5 (Zen).
    void Boards() {
        for (int i = 1; i <= 20; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "沙粒玩家%04d", i);
            OtherPlayer("other-" + std::to_string(i), name,
                        {{AccountSDK::kHighScoreAllTime, 10 * i}, {AccountSDK::kHighScoreDaily, 10 * i}});
        }
        account().HighScoreRank(155);
        account().HighScoreDailyRank(500);
        account().HighScoreZenRank(5);
        Settle();
    }
    UI_RankView* Open() {
        auto* view = UIManager::PushUI<UI_RankView>(true);
        EXPECT_TRUE(view);
        return view;
    }
    ConfigCtrl& config() { return *world->config; }
    int Empty(UI_RankView* view) { return view->m_empty->selectedIndex(); }
};

TEST_F(RankViewTest, TheThreeTabsShowTheirBoardsAndTheOwnRow) {
    Boards();
    // The top lists answer after the own rows: the two complete in either order.
    client().hooks().Delay(backend::Operation::GetLeaderboard, 0.05);
    UI_RankView* view = Open();
    view->SetNormalRank();
    EXPECT_EQ(Empty(view), 2);  // loading
    EXPECT_EQ(view->m_ListRank->numItems(), 0);
    EXPECT_FALSE(view->m_GroupMineNormal->visible());
    Idle();

    const struct {
        const char* tab;
        int page;
        const char *list, *mine;
        int rows;
        const char *firstName, *firstScore, *ownRank, *ownScore;
    } tabs[] = {
        {"ButtonNormal", 0, "ListRank", "ComMineNormal", 21, "沙粒玩家#0020", "200", "6", "155"},
        {"ButtonDaily", 1, "ListRankDaily", "ComMineDaily", 21, "Returning#[0-9]{4}", "500", "1", "500"},
        {"ButtonZen", 2, "ListRankZen", "ComMineZen", 1, "Returning#[0-9]{4}", "5", "1", "5"},
    };
    uikit::Group* groups[] = {view->m_GroupMineNormal, view->m_GroupMineDaily, view->m_GroupMineZen};
    uikit::Button* buttons[] = {view->m_ButtonNormal, view->m_ButtonDaily, view->m_ButtonZen};
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.tab);
        if (t.page > 0) Click(std::string("RankView/") + t.tab);
        EXPECT_EQ(view->m_rankType->selectedIndex(), t.page);
        EXPECT_EQ(Empty(view), 0);
        for (int b = 0; b < 3; ++b) EXPECT_EQ(buttons[b]->enabled(), b != t.page);
        const std::string list = std::string("RankView/") + t.list;
        EXPECT_EQ(dynamic_cast<uikit::List*>(At(list))->numItems(), t.rows);
        EXPECT_EQ(Text(list + "/0/LabelRank"), "1");
        EXPECT_THAT(Text(list + "/0/LabelName"), testing::MatchesRegex(t.firstName));
        EXPECT_EQ(Text(list + "/0/LabelNum"), t.firstScore);
        EXPECT_TRUE(groups[t.page]->visible());
        const std::string mine = std::string("RankView/") + t.mine;
        EXPECT_EQ(Text(mine + "/LabelRank"), t.ownRank);
        EXPECT_THAT(Text(mine + "/LabelName"), testing::MatchesRegex("Returning#[0-9]{4}"));  // the name whole, then its number
        EXPECT_EQ(Text(mine + "/LabelNum"), t.ownScore);
    }
    EXPECT_EQ(Text("RankView/LabelDate"), "2027年06月15日");  // the fixture's server date
    EXPECT_FALSE(config().reloadRankNormal || config().reloadRankDaily || config().reloadRankZen);

    Click("RankView/ButtonBack");
    EXPECT_FALSE(Shown("RankView"));
}

TEST_F(RankViewTest, ABoardIsFetchedAgainOnlyWhenAReloadIsDue) {
    Boards();
    UI_RankView* view = Open();
    view->SetNormalRank();
    Idle();
    ASSERT_EQ(view->m_ListRank->numItems(), 21);
    OtherPlayer("newcomer", "新来的玩家9999", {{AccountSDK::kHighScoreAllTime, 1000}});

    // Again, and after closing and opening the screen: no request, the same rows.
    view->SetNormalRank();
    EXPECT_EQ(account().PendingRequests(), 0);
    Click("RankView/ButtonBack");
    Open()->SetNormalRank();
    EXPECT_EQ(account().PendingRequests(), 0);
    Idle();
    EXPECT_EQ(Empty(view), 0);
    EXPECT_EQ(view->m_ListRank->numItems(), 21);
    EXPECT_TRUE(view->m_GroupMineNormal->visible());
    EXPECT_EQ(Text("RankView/ComMineNormal/LabelRank"), "6");

    config().reloadRankNormal = true;  // the board's timer ran out
    view->SetNormalRank();
    Idle();
    EXPECT_EQ(view->m_ListRank->numItems(), 22);
    EXPECT_EQ(Text("RankView/ListRank/0/LabelName"), "新来的玩家#9999");
    EXPECT_EQ(Text("RankView/ComMineNormal/LabelRank"), "7");
}

TEST_F(RankViewTest, EmptyBoardsAndPlayersOffTheBoardShowNoOwnRow) {
    OtherPlayer("other", "沙粒玩家0001", {{AccountSDK::kHighScoreAllTime, 100}});
    // This machine's player is on the Daily board with 0 points only.
    {
        auto maker = Maker();
        ASSERT_TRUE(maker->UpdatePlayerStatistics(MakerLogin(*maker, TapId()), {{{AccountSDK::kHighScoreDaily, 0}}}).ok());
    }
    UI_RankView* view = Open();
    view->SetNormalRank();
    Idle();
    EXPECT_EQ(Empty(view), 0);
    EXPECT_EQ(view->m_ListRank->numItems(), 1);
    EXPECT_FALSE(view->m_GroupMineNormal->visible());  // not on the board

    Click("RankView/ButtonDaily");
    EXPECT_FALSE(view->m_GroupMineDaily->visible());  // a score of 0

    Click("RankView/ButtonZen");
    EXPECT_EQ(Empty(view), 1);  // nobody on it
    EXPECT_EQ(view->m_ListRankZen->numItems(), 0);
    EXPECT_FALSE(view->m_GroupMineZen->visible());

    // Tabs whose reload is not due take the page of their own list.
    Click("RankView/ButtonNormal");
    EXPECT_EQ(Empty(view), 0);
    Click("RankView/ButtonZen");
    EXPECT_EQ(Empty(view), 1);
    // A Normal board asked for and left behind for the Zen tab: its answer does not change
    // the Zen tab's page.
    config().reloadRankNormal = true;
    view->SetNormalRank();
    view->SetZenRank();
    Idle();
    EXPECT_EQ(view->m_rankType->selectedIndex(), 2);
    EXPECT_EQ(Empty(view), 1);
    EXPECT_FALSE(config().reloadRankNormal);
}

TEST_F(RankViewTest, AFailedReadShowsTheErrorAndIsTriedAgainAtTheNextSelection) {
    Boards();
    client().hooks().FailNext(backend::Operation::GetLeaderboard);
    UI_RankView* view = Open();
    view->SetNormalRank();
    Idle();
    EXPECT_NE(MessageShown().find("/Client/GetLeaderboard"), std::string::npos) << MessageShown();
    EXPECT_EQ(Empty(view), 2);
    EXPECT_EQ(view->m_ListRank->numItems(), 0);
    EXPECT_TRUE(config().reloadRankNormal);
    Click("ConformView/ButtonOk");

    client().hooks().FailNext(backend::Operation::GetLeaderboardAroundPlayer);
    Click("RankView/ButtonZen");
    EXPECT_NE(MessageShown().find("/Client/GetLeaderboardAroundPlayer"), std::string::npos) << MessageShown();
    EXPECT_EQ(Empty(view), 0);  // the list came, the own row did not
    EXPECT_FALSE(view->m_GroupMineZen->visible());
    Click("ConformView/ButtonOk");

    Click("RankView/ButtonNormal");
    EXPECT_EQ(Empty(view), 0);
    EXPECT_EQ(view->m_ListRank->numItems(), 21);
    EXPECT_TRUE(view->m_GroupMineNormal->visible());
}

TEST_F(RankViewTest, ARowSplitsTheNameIntoNameAndNumber) {
    const struct {
        const char* given;
        const char* shown;
    } names[] = {
        {"abcdefgh", "abcd#efgh"}, {"abc", "abc#0001"},         {"abcd", "#abcd"},
        {"ab", "ab#0001"},         {"沙粒玩家0042", "沙粒玩家#0042"}, {"玩家一二三四", "玩家#一二三四"},
    };
    auto row = UI_RankItem::CreateInstance();
    ASSERT_TRUE(row);
    for (const auto& n : names) {
        SCOPED_TRACE(n.given);
        row->SetInfo(41, n.given, 12345);
        EXPECT_EQ(row->m_LabelName->shownText(), n.shown);
        EXPECT_EQ(row->m_LabelRank->shownText(), "42");
        EXPECT_EQ(row->m_LabelNum->shownText(), "12345");
        EXPECT_EQ(row->rank, 41);
    }
}

}  // namespace
}  // namespace uitest
