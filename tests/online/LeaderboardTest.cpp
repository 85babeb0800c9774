/*
 * Checks how scores reach the leaderboards and come back, how the gift and the zen mode follow
 * from a player's statistics, and which daily level a date selects. The backend is filled first
 * and the client logs in afterwards, so that the login meets finished data. Tests that steer time
 * set the service clock after Build() and before the login, because the day a daily game starts on
 * comes from the server time the client then holds. A daily score counts only if the game ends on
 * that same day.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "OnlineWorld.h"
#include "game/GameLogicMain.h"
#include "online/DailyRecord.h"
#include "platform/engine/Log.h"
#include "services/ConfigCtrl.h"
#include "services/DailyLevelValue.h"
#include "services/StatisticsCtrl.h"

namespace onlinetest {
namespace {

using Code = Config::ErrorCode;

class Ranks : public OnlineWorld {
protected:
    // Logs in and starts a daily game of 100 points, on the server's day as the menu does.
    void StartDailyGame() {
        // An ASSERT in a helper leaves only the helper, so callers wrap this one in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_EQ(Login(), 0);
        MainUI::UIManager::CloseAllWindows();
        StatisticsCtrl& stats = *world->statistics;
        // The day comes from the account's server time, not from the machine. The score is
        // accepted at the game's end only while that day still holds.
        stats.dailyStartDay = account().curDataTime.day;
        stats.GameStart(true, false, false);
        stats.MatchStat(0, 100);
        stats.score = 100;
    }
    // Ends it: its score reaches the daily board, or it is refused with the dialog.
    void EndDailyGame(bool refused) {
        engine::Log::Capture log;
        world->statistics->GameEnd(false);
        Settle();
        EXPECT_EQ(log.Contains("Successfully submitted daily high score"), !refused);
        EXPECT_EQ(MessageShown(), refused ? "抱歉，挑战时间已过分数无法上传" : "");
        // The daily ranking is marked for reloading in both outcomes, even when nothing was
        // uploaded.
        EXPECT_TRUE(world->config->reloadRankDaily);
        EXPECT_EQ(OwnDailyEntries(), refused ? 0 : 1);
    }
    // This player's entries on the daily board.
    long OwnDailyEntries() {
        std::optional<backend::GetLeaderboardResult> board;
        account().GetDailyRank([&](Code, const backend::GetLeaderboardResult* r) { board = *r; });
        // No answer gives -1, which matches neither the expected 0 nor 1, so a lost reply cannot
        // pass for an empty board.
        if (!Pump([&] { return board.has_value(); })) return -1;
        return std::count_if(board->Leaderboard.begin(), board->Leaderboard.end(),
                             [&](const auto& e) { return e.PlayFabId == account().roleId; });
    }
};

// 2024-02-01 08:00 in UTC+8.
constexpr int64_t kFeb1Utc = 1706745600000;

TEST_F(Ranks, ScoresReachTheBoardsAndComeBackWithPositions) {
    // Twenty other players, with 10, 20, ... 200 points on every board.
    {
        auto maker = Maker();
        for (int i = 1; i <= 20; ++i) {
            const std::string ticket = MakerLogin(*maker, "other-" + std::to_string(i));
            backend::UpdatePlayerStatisticsRequest r;
            for (const char* name : {AccountSDK::kHighScoreAllTime, AccountSDK::kHighScoreZen, AccountSDK::kHighScoreDaily})
                r.Statistics.push_back({name, 10 * i});
            ASSERT_TRUE(maker->UpdatePlayerStatistics(ticket, r).ok());
        }
    }
    Register();
    ASSERT_EQ(Login(), 0);
    account().HighScoreRank(0);  // nothing is sent for no points
    EXPECT_EQ(account().PendingRequests(), 0);
    account().HighScoreRank(155);
    account().HighScoreRank(100);  // the best value stays
    account().HighScoreZenRank(5);
    account().HighScoreDailyRank(500);
    Settle();
    EXPECT_FALSE(account().dialog);

    // Positions start at 0 with the highest score. With 155 points the five players at 160 to 200
    // are ahead, giving position 5; 5 zen points put all twenty ahead, giving 20; 500 daily points
    // give 0. The boards have 20 + 1 rows, except for the call that stops at five.
    const struct {
        const char* name;
        std::function<void(AccountSDK&, GetAllRankCallback)> read;
        size_t rows;
        int32_t ownScore, ownPosition;
    } full[] = {
        {"all", [](AccountSDK& a, GetAllRankCallback cb) { a.GetAllRank(cb); }, 21, 155, 5},
        {"zen", [](AccountSDK& a, GetAllRankCallback cb) { a.GetZenRank(cb); }, 21, 5, 20},
        {"daily", [](AccountSDK& a, GetAllRankCallback cb) { a.GetDailyRank(cb); }, 21, 500, 0},
        {"daily five", [](AccountSDK& a, GetAllRankCallback cb) { a.GetDailyRankMaxFive(cb); }, 5, 500, 0},
    };
    for (const auto& c : full) {
        SCOPED_TRACE(c.name);
        std::optional<backend::GetLeaderboardResult> board;
        c.read(account(), [&](Code code, const backend::GetLeaderboardResult* r) {
            EXPECT_EQ(code, Code::Success);
            board = *r;
        });
        ASSERT_TRUE(Pump([&] { return board.has_value(); }));
        ASSERT_EQ(board->Leaderboard.size(), c.rows);
        for (size_t i = 0; i < c.rows; ++i) EXPECT_EQ(board->Leaderboard[i].Position, static_cast<int32_t>(i));
        const auto own = std::find_if(board->Leaderboard.begin(), board->Leaderboard.end(),
                                      [&](const auto& e) { return e.PlayFabId == account().roleId; });
        ASSERT_NE(own, board->Leaderboard.end());
        EXPECT_EQ(own->StatValue, c.ownScore);
        EXPECT_EQ(own->Position, c.ownPosition);
        // The rows carry the name alone, while LoginTest.cpp expects four digits after it in the
        // account's roleName.
        EXPECT_EQ(own->DisplayName, "Returning");
    }
    // The window of 11 rows has five on each side of the player and shifts at the ends of the
    // board instead of shrinking. Position 5 gives rows 0 to 10; position 20, the last of 21,
    // gives 10 to 20; position 0 gives 0 to 10.
    const struct {
        const char* name;
        std::function<void(AccountSDK&, GetAllRankOfMineCallback)> read;
        int32_t firstPosition, ownPosition;
    } around[] = {
        {"all", [](AccountSDK& a, GetAllRankOfMineCallback cb) { a.GetAllRankOfMine(cb); }, 0, 5},
        {"zen", [](AccountSDK& a, GetAllRankOfMineCallback cb) { a.GetZenRankOfMine(cb); }, 10, 20},
        {"daily", [](AccountSDK& a, GetAllRankOfMineCallback cb) { a.GetDailyRankOfMine(cb); }, 0, 0},
    };
    for (const auto& c : around) {
        SCOPED_TRACE(c.name);
        std::optional<backend::GetLeaderboardAroundPlayerResult> board;
        c.read(account(), [&](Code, const backend::GetLeaderboardAroundPlayerResult* r) { board = *r; });
        ASSERT_TRUE(Pump([&] { return board.has_value(); }));
        ASSERT_EQ(board->Leaderboard.size(), 11u);  // the service's default neighbourhood
        EXPECT_EQ(board->Leaderboard.front().Position, c.firstPosition);
        const auto own = std::find_if(board->Leaderboard.begin(), board->Leaderboard.end(),
                                      [&](const auto& e) { return e.PlayFabId == account().roleId; });
        ASSERT_NE(own, board->Leaderboard.end());
        EXPECT_EQ(own->Position, c.ownPosition);
    }
}

TEST_F(Ranks, FailuresStopAtTheErrorDialog) {
    Register();
    ASSERT_EQ(Login(), 0);
    account().SetLoading(true);
    client().hooks().FailNext(backend::Operation::UpdatePlayerStatistics);
    account().HighScoreRank(10);
    Settle();
    ASSERT_TRUE(account().dialog);
    EXPECT_NE(account().dialog->text.find("/Client/UpdatePlayerStatistics"), std::string::npos);
    EXPECT_FALSE(account().loadingShown);

    // Armed after the login, so that no request of the login uses up the failures meant for the
    // three calls below.
    client().hooks().FailNext(backend::Operation::GetLeaderboard);
    client().hooks().FailNext(backend::Operation::GetLeaderboardAroundPlayer);
    client().hooks().FailNext(backend::Operation::GetPlayerStatistics);
    bool called = false;
    account().GetAllRank([&](Code, auto) { called = true; });
    account().GetAllRankOfMine([&](Code, auto) { called = true; });
    account().GetPlayerStatisticsNewGift([&](Code) { called = true; });
    Settle();
    EXPECT_FALSE(called);  // the screens keep what they show
}

TEST_F(Ranks, GiftAndZenUnlockFromTheStatistics) {
    // For the gift, an absent counter differs from a counter of 0: only absence leaves it on
    // offer. For zen, three videos unlock the mode and the count reads 0, two are still counted as
    // 2, and an account created before UnlockZenTime is unlocked with a single video.
    const struct {
        const char* name;
        std::optional<int32_t> giftVideos, zenVideos;
        const char* unlockZenTime;
        bool gift, zenUnlock;
        int32_t zenCount;
    } cases[] = {
        {"nothing watched", {}, {}, "2024-01-01 00:00:00", true, false, 0},
        {"gift watched zero times", 0, {}, "2024-01-01", false, false, 0},
        {"two unlock videos", 1, 2, "2024-01-01", false, false, 2},
        {"three unlock videos", 1, 3, "2024-01-01", false, true, 0},
        {"account older than the unlock", {}, 1, "2100-01-01", true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This first world serves to register the player and fill the backend. The second Build()
        // below starts a client that finds the finished data at its login.
        Build();
        Register();
        SetTitleData("UnlockZenTime", c.unlockZenTime);
        // The service raises these counters as it pays the videos; the maker sets them here.
        Make([&](backend::Service& maker) {
            const std::optional<backend::Account> account = maker.accounts().FindByCustomId(TapId());
            ASSERT_TRUE(account);
            if (c.giftVideos) maker.statistics().Update(account->id, AccountSDK::kNewGiftTimes, *c.giftVideos, now);
            if (c.zenVideos) maker.statistics().Update(account->id, AccountSDK::kUnlockZenTimes, *c.zenVideos, now);
        });
        Build();
        ASSERT_EQ(Login(), 0);
        EXPECT_EQ(account().player.haveNewGift, c.gift);
        EXPECT_EQ(world->config->zenUnlock, c.zenUnlock);
        EXPECT_EQ(account().unlockZenCount, c.zenCount);
        // A fresh account for the next case.
        world.reset();
        // The next case needs another player, and removing prefs.json alone would not give one:
        // LoginTest.cpp does just that and still finds the named account.
        std::filesystem::remove(data.File(store::StoreSdk::kFileName));
        std::filesystem::remove(data.File("prefs.json"));
    }
}

TEST_F(Ranks, DailyLevelByDateThenByDayOfTheYear) {
    // Length and filler byte both differ, so comparing the served bytes shows which of the two
    // levels came back.
    const std::vector<uint8_t> precise(40, 0x11), yearly(80, 0x22);
    // The full date wins over month and day. The yearly level stands in only when the dated one is
    // absent: in the last case the dated value is broken, and no level is served although a yearly
    // one exists. Three of the faulty values fail at successive stages of reading: JSON, Base64
    // and gzip.
    const struct {
        const char* name;
        std::optional<std::string> preciseValue, yearlyValue;
        std::optional<std::vector<uint8_t>> served;
        bool fault;
    } cases[] = {
        {"both", DailyLevelValue::Encode(precise), DailyLevelValue::Encode(yearly), precise, false},
        {"every year", {}, DailyLevelValue::Encode(yearly), yearly, false},
        {"none", {}, {}, {}, false},
        {"not JSON", "{levelData", {}, {}, true},
        {"not Base64", R"({"levelData": "***"})", {}, {}, true},
        {"not gzip", R"({"levelData": "aGVsbG8="})", {}, {}, true},
        {"first member not text", R"({"levelData": 5})", DailyLevelValue::Encode(yearly), {}, true},
    };
    Register();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Title data stays on the service from case to case, so both keys are cleared before this
        // case sets its own.
        RemoveTitleData("2024-02-01");
        RemoveTitleData("02-01");
        if (c.preciseValue) SetTitleData("2024-02-01", *c.preciseValue);
        if (c.yearlyValue) SetTitleData("02-01", *c.yearlyValue);
        SetTitleData("MaxSpeed", "81");
        Build();
        client().SetServiceClock([] { return kFeb1Utc; });
        ASSERT_EQ(Login(), 0);
        AccountSDK::enableWritePlayerEvent = true;  // the error report reaches the service
        // Reports of earlier cases remain on the service, so only an increase over this count
        // belongs to the current case.
        const size_t before = CountStarting(ErrorReports(), "the daily level");
        engine::Log::Capture log;
        std::optional<Code> code;
        std::optional<std::vector<uint8_t>> level;
        account().GetDailyLevelData([&](Code c2, std::optional<std::vector<uint8_t>> l) {
            code = c2;
            level = std::move(l);
        });
        ASSERT_TRUE(Pump([&] { return code.has_value(); }));
        // A missing or unreadable level still counts as Success, just without bytes. A fault goes
        // to the log and the error report and opens no dialog.
        EXPECT_EQ(*code, Code::Success);
        EXPECT_EQ(level, c.served);
        EXPECT_FLOAT_EQ(world->config->maxSpeed, 81);  // the game data came with it
        const bool reported =
            CountStarting(ErrorReports(), "the daily level \"2024-02-01\" cannot be read: ") > before;
        EXPECT_EQ(reported, c.fault);
        EXPECT_EQ(Logged(log, "the daily level \"2024-02-01\" cannot be read: "), c.fault);
        EXPECT_FALSE(account().dialog);
    }
    // When the read itself fails, the callback still runs, with CommonError and no level, and this
    // time the dialog opens.
    client().hooks().FailNext(backend::Operation::GetTitleData);
    std::optional<Code> code;
    account().GetDailyLevelData([&](Code c2, std::optional<std::vector<uint8_t>> l) {
        code = c2;
        EXPECT_FALSE(l);
    });
    ASSERT_TRUE(Pump([&] { return code.has_value(); }));
    EXPECT_EQ(*code, Code::CommonError);
    EXPECT_TRUE(account().dialog);
}

// The daily score is submitted only on the day the daily game began (server time, UTC+8).
TEST_F(Ranks, DailyScoreOnlyOnTheDayItBegan) {
    for (bool crossesMidnight : {false, true}) {
        SCOPED_TRACE(crossesMidnight ? "past midnight" : "same day");
        Build();
        Register();
        // 23:58 on 31 January in UTC+8.
        client().SetServiceClock([] { return kFeb1Utc - 8 * 3'600'000LL - 2 * 60'000; });
        ASSERT_NO_FATAL_FAILURE(StartDailyGame());
        // kFeb1Utc less eight hours is midnight in UTC+8, and two minutes less is 23:58. At 60
        // steps a second the loop plays 60 seconds, ending at 23:59, or 180 seconds, ending at
        // 00:01 on the next day.
        for (int i = 0; i < (crossesMidnight ? 180 : 60) * 60; ++i) world->Step();
        EndDailyGame(crossesMidnight);
        world.reset();
        std::filesystem::remove(data.File(store::StoreSdk::kFileName));
    }
}

// A daily game paused at 23:55 (UTC+8) and finished after the pause: the server time runs
// on real time, which goes on while the window sleeps in the pause menu and steps no frame.
TEST_F(Ranks, DailyScoreAfterAPauseAcrossMidnightIsRefused) {
    // From 23:55, three minutes of pause end at 23:58 and the score counts; ten end at 00:05 and
    // it is refused.
    for (const auto& [pausedMinutes, refused] : {std::pair{3, false}, std::pair{10, true}}) {
        SCOPED_TRACE(std::to_string(pausedMinutes) + " minutes paused");
        Build();
        Register();
        // One variable drives the service clock in milliseconds and the scene's real time in
        // seconds, so both jump together. The two functions refer to locals of this round and must
        // not be called after it ends.
        double clock = 0;
        const int64_t at2355 = kFeb1Utc - 8 * 3'600'000LL - 5 * 60'000;
        client().SetServiceClock([&] { return at2355 + static_cast<int64_t>(clock * 1000); });
        world->scene.SetRealtimeClock([&] { return clock; });
        ASSERT_NO_FATAL_FAILURE(StartDailyGame());
        // The pause menu: the window steps its last frame, sleeps, and wakes for Continue.
        world->logic->gameUIPause = true;
        world->Step();
        // The clock jumps between two steps, so a server time that only added up frames would miss
        // the pause and accept the ten-minute case.
        clock += pausedMinutes * 60.0;
        world->Step();
        world->logic->gameUIPause = false;
        EndDailyGame(refused);
        world.reset();
        std::filesystem::remove(data.File(store::StoreSdk::kFileName));
    }
}

}  // namespace
}  // namespace onlinetest
