/*
 * Drives one StatisticsCtrl through whole games and checks what it counts, what it verifies and
 * what it sends. A game opens with GameStart or GameStartWithSave, is fed by clears and timed
 * updates, and closes with GameEnd, which works out the minutes and rates, checks the score
 * against the clear maps and reports by mode. The results are read back from the controller's own
 * fields, the reload flags of the config, the captured log and the telemetry service that stands
 * behind the account. Table tests call SetUp again for each case, while the controller itself
 * lives on and relies on GameStart to clear it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "online/AccountSDK.h"
#include "online/TelemetryService.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"
#include "services/ConfigCtrl.h"
#include "services/SaveData.h"
#include "services/StatisticsCtrl.h"
#include "ui/MainUiScope.h"
#include "ui/UI_ConformView.h"

namespace {

using Calls = std::vector<std::string>;

// What reached the service, in the order it was sent: the success lines of the reports.
Calls Reports(const engine::Log::Capture& log) {
    Calls reports;
    // The empty test must come first, since the next one reads the first character. An empty line
    // is kept as "(cheat)" so that its place in the order can be checked too; rfind with position
    // 0 is a plain prefix test.
    for (const auto& line : log.lines())
        if (line.text.empty() || line.text[0] == '@' || line.text.rfind("Successfully", 0) == 0)
            reports.push_back(line.text.empty() ? "(cheat)" : line.text);
    return reports;
}

// Holds the controller with its collaborators and two helpers, Play and Clear, that feed it time
// and clears. Members are built in the order they are declared, so config comes after prefs,
// service after account and ui after scene.
class StatisticsCtrlTest : public ::testing::Test {
protected:
    // Also called by hand inside loops. It rewires the pointers and lowers the flags but does not
    // touch the counters in stats or config.scorePowNum, so a case has to set those itself or go
    // through GameStart.
    void SetUp() override {
        engine::Time::Reset();
        ASSERT_TRUE(ui.ok) << ui.error;
        stats.configCtrl = &config;
        stats.accountSdk = &account;
        stats.screens = &ui.screens;
        // The lambda reads running at the time of the call, so a test can pause and resume play by
        // flipping the field.
        stats.isGameRun = [this] { return running; };
        // The leaderboards were just fetched: only a submission raises a flag again.
        config.ReloadNormalFinsh();
        config.ReloadZenFinsh();
        config.ReloadDailyFinsh();
        config.ReloadDailyFinshFive();
    }
    // Play leaves its value in the static deltaTime, which would otherwise carry over into the
    // next test.
    void TearDown() override {
        engine::Time::Reset();
    }
    // The text of the message dialog while it is shown, else "".
    static std::string Message() {
        using MainUI::UIManager;
        const auto* view = UIManager::Get<MainUI::UI_ConformView>();
        return view && view->IsShowing() ? view->m_LabelText->text() : std::string();
    }

    // One single update with a long frame, not many short ones: Play(120) is one frame of two
    // minutes.
    void Play(float seconds) {
        engine::Time::deltaTime = seconds;
        stats.statisticsUpdate();
    }
    // A clear scored the way the game loop scores it, in single precision.
    void Clear(int32_t combo, int32_t grains) {
        // Zen multiplies the grains by the place in the chain, so index 2 with 120 grains gives
        // 360. The other modes use a power whose exponent stops at 6: with base 10 the same clear
        // gives 100 * 120 = 12000.
        const float points =
            stats.isZenMode ? static_cast<float>(grains * (combo + 1))
                            : std::pow(config.scorePowNum, static_cast<float>(std::min(combo, 6))) *
                                  static_cast<float>(grains);
        // The limit is tested while the value is still a float, because converting a float beyond
        // the int32 range is undefined. Index 6 with 20000 grains at base 10 is 2e10 and becomes
        // 2147483647.
        stats.score += points >= 2147483647.0f ? std::numeric_limits<int32_t>::max()
                                               : static_cast<int32_t>(points);
        // Records the same index and grains that were just scored. VerifyScore compares the score
        // with these maps, so leaving this out would make an honest game fail.
        stats.MatchStat(combo, grains);
    }

    engine::PlayerPrefs prefs{""};
    ConfigCtrl config{prefs, nullptr, nullptr};
    AccountSDK account;
    // Held by pointer so that a test can drop the service and start a new one with no statistics,
    // on the same account.
    std::unique_ptr<onlinetest::TelemetryService> service = std::make_unique<onlinetest::TelemetryService>(account);
    StatisticsCtrl stats;
    bool running = true;
    engine::Scene scene;
    uitest::MainUiScope ui{scene};
};

// Minutes are seconds / 60 rounded up, with a floor of 1: 60 s is exactly 1, 60.5 s already counts
// as 2, 150 s is 2.5 and gives 3, and a game of 0 s still gives 1, which keeps the rate per minute
// from dividing by zero.
TEST_F(StatisticsCtrlTest, PlaytimeMinIsRoundedUpAndAtLeastOne) {
    const struct {
        float seconds;
        int32_t minutes;
    } cases[] = {{0, 1}, {30, 1}, {60, 1}, {60.5f, 2}, {150, 3}};
    for (const auto& c : cases) {
        stats.GameStart(false, false, false);
        Play(c.seconds);
        stats.GameEnd(false);
        EXPECT_EQ(stats.playtimeMin, c.minutes) << c.seconds << " s";
    }
}

// Seven clears in two minutes are 3.5 a minute; the integer field drops the fraction instead of
// rounding to 4.
TEST_F(StatisticsCtrlTest, ClearsPerMinute) {
    stats.GameStart(false, false, false);
    for (int i = 0; i < 7; ++i) Clear(0, 100);
    Play(120);
    stats.GameEnd(false);
    EXPECT_FLOAT_EQ(stats.matchPreMinFloat, 3.5f);
    EXPECT_EQ(stats.matchPreMinInt, 3);
}

// Of the four timed frames only the 2 s and the 1 s count: the 5 s fall while isGameRun answers
// false, and the 4 s come after GameEnd has stopped the count.
TEST_F(StatisticsCtrlTest, OnlyRunningPlayCountsAsPlayTime) {
    stats.statisticsUpdate();  // before any game
    stats.GameStart(false, false, false);
    Play(2);
    running = false;  // a dialog or a clear pauses play
    Play(5);
    running = true;
    Play(1);
    EXPECT_FLOAT_EQ(stats.playTimeSec, 3);
    stats.GameEnd(false);
    Play(4);
    EXPECT_FLOAT_EQ(stats.playTimeSec, 3);
}

// MatchStat adds grains under the index of the clear, so "0" collects 100 + 90 + 85 = 275.
// MatchComboStat is called once per finished chain with its last index, so one chain ends at "2"
// and two end at "0"; "1" gets no entry because no chain stopped there.
TEST_F(StatisticsCtrlTest, ChainMaps) {
    stats.GameStart(false, false, false);
    stats.MatchStat(0, 100);
    stats.MatchStat(1, 80);
    stats.MatchStat(2, 120);
    stats.MatchComboStat(2);
    stats.MatchStat(0, 90);
    stats.MatchComboStat(0);
    stats.MatchStat(0, 85);
    stats.MatchComboStat(0);
    EXPECT_EQ(stats.matchTimes, 5);
    EXPECT_EQ(stats.matchComboBlockNum,
              (std::map<std::string, int32_t>{{"0", 275}, {"1", 80}, {"2", 120}}));
    EXPECT_EQ(stats.matchComboTimes, (std::map<std::string, int32_t>{{"0", 2}, {"2", 1}}));
}

TEST_F(StatisticsCtrlTest, GameStartResetsEverythingButTheDailyStartDay) {
    stats.GameStart(true, false, true);
    const std::string firstId = stats.gameGuid;
    Clear(0, 100);
    stats.MatchComboStat(0);
    stats.UseItem();
    stats.GameRebirth();
    Play(10);
    stats.dailyStartDay = 17;
    stats.GameEnd(true);

    // Starts with the daily and Zen flags opposite to the first game, so a value left over from it
    // would show. abandonGame was raised by GameEnd(true) above and has to fall again.
    stats.GameStart(false, true, false);
    EXPECT_FALSE(stats.isDaily);
    EXPECT_FALSE(stats.isZenMode);
    EXPECT_EQ(stats.score, 0);
    EXPECT_EQ(stats.matchTimes, 0);
    EXPECT_EQ(stats.playTimeSec, 0);
    EXPECT_EQ(stats.playtimeMin, 0);
    EXPECT_EQ(stats.matchPreMinFloat, 0);
    EXPECT_EQ(stats.matchPreMinInt, 0);
    EXPECT_EQ(stats.useItemTimes, 0);
    EXPECT_TRUE(stats.matchComboTimes.empty());
    EXPECT_TRUE(stats.matchComboBlockNum.empty());
    EXPECT_FALSE(stats.usedReborn);
    EXPECT_FALSE(stats.abandonGame);
    EXPECT_FALSE(stats.beCatch);
    EXPECT_TRUE(stats.statisticsStart);
    EXPECT_EQ(stats.dailyStartDay, 17);
    EXPECT_NE(stats.gameGuid, firstId);
}

TEST_F(StatisticsCtrlTest, GameIdIsARandomVersion4Uuid) {
    EXPECT_TRUE(stats.gameGuid.empty());
    // The fixed 4 is the UUID version, and the digit 8, 9, a or b carries the variant bits.
    const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::vector<std::string> ids;
    for (int i = 0; i < 20; ++i) {
        stats.GameStart(false, false, false);
        EXPECT_TRUE(std::regex_match(stats.gameGuid, uuid)) << stats.gameGuid;
        ids.push_back(stats.gameGuid);
    }
    // unique only drops neighbours that are equal, so the ids are sorted first; a result equal to
    // end() means that none repeated.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
}

TEST_F(StatisticsCtrlTest, ResumedGameKeepsItsIdTimeAndMaps) {
    SaveData save;
    // The saved numbers agree with each other, as the check at the end needs: 100 grains at index
    // 0 and 80 at index 1 give 100 + 800 = 900, from two clears.
    save.score = 900;
    save.playTimeSec = 95.5f;
    save.playtimeMin = 2;
    save.matchTimes = 2;
    save.matchComboTimes = {{"1", 1}};
    save.matchComboBlockNum = {{"0", 100}, {"1", 80}};
    save.useItemTimes = 3;
    save.usedReborn = true;
    save.gameGuid = "0c3ad2c4-3b8e-4f57-9d55-2a0e8e1f7b61";
    save.dailyStartDay = 9;

    // A finished game and a raised beCatch come first, so that the save must replace old values
    // rather than add to them.
    stats.GameStart(false, false, false);
    Clear(0, 200);
    stats.GameEnd(false);
    stats.beCatch = true;
    stats.GameStartWithSave(save, true, false, false);

    EXPECT_EQ(stats.gameGuid, save.gameGuid);
    EXPECT_FLOAT_EQ(stats.playTimeSec, 95.5f);
    EXPECT_EQ(stats.playtimeMin, 2);
    EXPECT_EQ(stats.score, 900);
    EXPECT_EQ(stats.matchTimes, 2);
    EXPECT_EQ(stats.matchComboTimes, save.matchComboTimes);
    EXPECT_EQ(stats.matchComboBlockNum, save.matchComboBlockNum);
    EXPECT_EQ(stats.useItemTimes, 3);
    EXPECT_TRUE(stats.usedReborn);
    EXPECT_EQ(stats.dailyStartDay, 9);
    EXPECT_TRUE(stats.isDaily);
    // The rates are not part of what is restored; they stay 0 until GameEnd works them out.
    EXPECT_EQ(stats.matchPreMinFloat, 0);
    EXPECT_EQ(stats.matchPreMinInt, 0);
    EXPECT_FALSE(stats.beCatch);
    EXPECT_FALSE(stats.abandonGame);
    EXPECT_TRUE(stats.statisticsStart);

    // Play goes on from the saved time, and the saved game verifies.
    Play(4.5f);
    EXPECT_FLOAT_EQ(stats.playTimeSec, 100);
    // The game is daily, so the server day has to match the saved dailyStartDay of 9, or the score
    // would be refused.
    account.curDataTime.day = 9;
    stats.GameEnd(false);
    EXPECT_FALSE(stats.beCatch);
    EXPECT_EQ(service->Statistic("count_play_duration"), 100);
}

// A resumed game brings its own counters, and a saved record may hold anything the reader
// takes: counts and whole minutes and seconds stop at the end of the int range.
TEST_F(StatisticsCtrlTest, CountersOfAResumedGameSaturate) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    SaveData save;
    // Near the top of the float range: even divided by 60 it is far beyond int32, so the seconds
    // and the minutes both have to be capped.
    save.playTimeSec = 3e38f;
    save.matchTimes = kMax;
    save.matchComboTimes = {{"0", kMax}};
    // Only 10 below the limit, so the 80 grains added next would run past it by 70.
    save.matchComboBlockNum = {{"0", kMax - 10}};
    save.useItemTimes = kMax;
    stats.GameStartWithSave(save, false, false, false);
    stats.MatchStat(0, 80);
    stats.MatchComboStat(0);
    stats.UseItem();
    EXPECT_EQ(stats.matchTimes, kMax);
    EXPECT_EQ(stats.matchComboTimes["0"], kMax);
    EXPECT_EQ(stats.matchComboBlockNum["0"], kMax);
    EXPECT_EQ(stats.useItemTimes, kMax);
    engine::Log::Capture log;
    stats.GameEnd(true);
    EXPECT_EQ(stats.playtimeMin, kMax);
    // The rate divides by the whole minutes, and both numbers are capped at the same value, so it
    // comes out as exactly 1.
    EXPECT_EQ(stats.matchPreMinInt, 1);
    // The play time is sent saturated, and the service keeps no game longer than a day.
    EXPECT_EQ(service->Statistic("count_play_duration"), std::nullopt);
    const auto texts = log.texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        return t.find("count_play_duration: 2147483647") != std::string::npos;
    }));
}

// An abandoned game still sends its end event and its duration, but no finished-game count and no
// score, and it raises no reload flag. A finished one submits to the board of its mode; a daily
// score raises two flags, the other modes one each.
TEST_F(StatisticsCtrlTest, GameEndReportsAndSubmitsByMode) {
    const struct {
        bool daily, zen, abandon;
        Calls calls;
        bool normalFlag, zenFlag, dailyFlags;
    } cases[] = {
        {false,
         false,
         false,
         {"@GameEndEvent Success", "Successfully submitted count_play_times_end",
          "Successfully submitted high score", "Successfully count play duration"},
         true,
         false,
         false},
        {false,
         true,
         false,
         {"@GameEndEvent Success", "Successfully submitted count_play_times_end",
          "Successfully submitted high score zen", "Successfully count play duration"},
         false,
         true,
         false},
        {true,
         false,
         false,
         {"@GameEndEvent Success", "Successfully submitted count_play_times_end",
          "Successfully submitted daily high score", "Successfully count play duration"},
         false,
         false,
         true},
        {false, false, true, {"@GameEndEvent Success", "Successfully count play duration"}, false, false, false},
        {false, true, true, {"@GameEndEvent Success", "Successfully count play duration"}, false, false, false},
        {true, false, true, {"@GameEndEvent Success", "Successfully count play duration"}, false, false, false},
    };
    for (const auto& c : cases) {
        // The old service is destroyed before the new one is built; assigning alone would have
        // both alive on one account for a moment.
        service.reset();
        service = std::make_unique<onlinetest::TelemetryService>(account);
        SetUp();
        const engine::Log::Capture log;
        account.curDataTime = DateTime{2024, 1, 12};  // the server time is known
        // Equal to the server day, so the daily case is accepted. It can be set before GameStart,
        // which leaves this field alone.
        stats.dailyStartDay = 12;
        stats.GameStart(c.daily, false, c.zen);
        Clear(0, 100);  // 100 (Zen 100)
        Clear(1, 80);   // 800 (Zen 160)
        Clear(2, 120);  // 12000 (Zen 360)
        Play(61.9f);
        stats.GameEnd(c.abandon);
        service->Settle();

        SCOPED_TRACE(testing::Message()
                     << "daily " << c.daily << " zen " << c.zen << " abandon " << c.abandon);
        EXPECT_EQ(Reports(log), c.calls);
        const char* board = c.daily ? AccountSDK::kHighScoreDaily : c.zen ? AccountSDK::kHighScoreZen
                                                                          : AccountSDK::kHighScoreAllTime;
        // Normal and daily: 100 + 800 + 12000 = 12900. Zen: 100 + 160 + 360 = 620.
        EXPECT_EQ(service->Statistic(board), c.abandon ? std::nullopt : std::optional<int32_t>(c.zen ? 620 : 12900));
        // The duration is sent in whole seconds with the fraction cut off, so 61.9 becomes 61.
        EXPECT_EQ(service->Statistic("count_play_duration"), 61);
        EXPECT_EQ(service->Statistic("count_play_times_end"), c.abandon ? std::nullopt : std::optional<int32_t>(1));
        EXPECT_EQ(service->EventNames(), Calls{"VORNE_GAME_END"});
        EXPECT_EQ(stats.abandonGame, c.abandon);
        EXPECT_FALSE(stats.beCatch);
        EXPECT_FALSE(stats.statisticsStart);
        EXPECT_EQ(config.reloadRankNormal, c.normalFlag);
        EXPECT_EQ(config.reloadRankZen, c.zenFlag);
        EXPECT_EQ(config.reloadRankDaily, c.dailyFlags);
        EXPECT_EQ(config.reloadRankDailyFive, c.dailyFlags);
        EXPECT_EQ(Message(), "");
    }
}

TEST_F(StatisticsCtrlTest, DailyScoreAfterTheDayChangedIsRefusedWithAMessage) {
    account.curDataTime = DateTime{2024, 1, 31};
    stats.dailyStartDay = 31;
    stats.GameStart(true, false, false);
    Clear(0, 100);
    // The day number drops from 31 to 1, so the refusal must rest on the day being different; a
    // test for a larger number would miss it.
    account.curDataTime.day = 1;  // past midnight
    const engine::Log::Capture log;
    stats.GameEnd(false);
    service->Settle();

    EXPECT_EQ(Reports(log), (Calls{"@GameEndEvent Success", "Successfully submitted count_play_times_end",
                                   "Successfully count play duration"}));
    EXPECT_EQ(service->Statistic(AccountSDK::kHighScoreDaily), std::nullopt);
    EXPECT_EQ(Message(), "抱歉，挑战时间已过分数无法上传");
    // The daily flags go up although the score was refused, so the daily boards are still marked
    // for reloading.
    EXPECT_TRUE(config.reloadRankDaily);
    EXPECT_TRUE(config.reloadRankDailyFive);
    EXPECT_FALSE(config.reloadRankNormal);
}

TEST_F(StatisticsCtrlTest, ConsistentGamesPassVerification) {
    const struct {
        const char* name;
        bool zen;
        float base;
        std::vector<std::pair<int32_t, int32_t>> clears;  // (index in chain, grains)
    } cases[] = {
        {"no clears", false, 10, {}},
        {"chain", false, 10, {{0, 100}, {1, 80}, {2, 120}, {0, 80}}},
        {"index past 6 scores like 6",
         false,
         10,
         {{0, 80}, {1, 80}, {2, 80}, {3, 80}, {4, 80}, {5, 80}, {6, 80}, {7, 80}}},
        {"saturated clear", false, 10, {{6, 20000}}},
        {"zen", true, 10, {{0, 100}, {1, 80}, {2, 120}, {3, 20000}}},
        {"fractional base rounded in floats",
         false,
         1.1f,
         {{6, 19999}, {6, 12345}, {5, 777}, {3, 20000}, {6, 19999}, {6, 19997}, {4, 81}}},
        {"base below one", false, 0.9f, {{6, 12345}, {2, 999}, {1, 80}}},
    };
    for (const auto& c : cases) {
        SetUp();
        // Set before the clears because Clear and VerifyScore must use the same base; the last
        // case's value would otherwise stay in config.
        config.scorePowNum = c.base;
        stats.GameStart(false, false, c.zen);
        for (const auto& [combo, grains] : c.clears) Clear(combo, grains);
        EXPECT_TRUE(stats.VerifyScore()) << c.name << ", score " << stats.score;
    }
}

TEST_F(StatisticsCtrlTest, VerificationBoundIsTight) {
    stats.GameStart(false, false, false);
    Clear(0, 100);
    Clear(1, 80);
    Clear(2, 120);
    Clear(7, 80);  // 10^6 * 80
    const int32_t honest = stats.score;
    EXPECT_EQ(honest, 80012900);
    // The slack is 80012900 * 1e-6 + 1, about 81.01, so 81 points too many still pass and 82 do
    // not.
    stats.score = honest + 81;  // within the rounding slack of 1e-6 and one point
    EXPECT_TRUE(stats.VerifyScore());
    stats.score = honest + 82;
    EXPECT_FALSE(stats.VerifyScore());
}

// Each clear must account for 80 to 20000 grains, so two clears need at least 160 and 159 fails.
// The inflated score is 902 against an honest 900, where the slack is barely more than one point.
// A key must be a number as a whole: "1a" read as 1 would allow 1000 points and let the 100
// through.
TEST_F(StatisticsCtrlTest, FailedVerificationIsReportedAndNotSubmitted) {
    const struct {
        const char* name;
        std::map<std::string, int32_t> grains;
        int32_t clears;
        int32_t score;
    } cases[] = {
        {"inflated score", {{"0", 100}, {"1", 80}}, 2, 902},
        {"negative score", {{"0", 100}}, 1, -5},
        {"score without clears", {}, 0, 1000},
        {"too few grains for the clears", {{"0", 159}}, 2, 159},
        {"too many grains for one clear", {{"0", 20001}}, 1, 20001},
        {"key not a number", {{"x", 100}}, 1, 100},
        {"negative key", {{"-1", 100}}, 1, 100},
        {"key with trailing text", {{"1a", 100}}, 1, 100},
        {"empty key", {{"", 100}}, 1, 100},
        {"negative grains", {{"0", 100}, {"1", -20}}, 1, 100},
    };
    for (const auto& c : cases) {
        SetUp();
        const engine::Log::Capture log;
        stats.GameStart(false, false, false);
        // Written after GameStart, which empties the maps and zeroes the counters.
        stats.matchComboBlockNum = c.grains;
        stats.matchTimes = c.clears;
        stats.score = c.score;
        Play(30);
        stats.GameEnd(false);

        SCOPED_TRACE(c.name);
        EXPECT_TRUE(stats.beCatch);
        service->Settle();
        // The empty log line comes before the end event. The finished-game count and the duration
        // are still sent; only the high score is held back, so no reload flag goes up.
        EXPECT_EQ(Reports(log), (Calls{"(cheat)", "@GameEndEvent Success", "Successfully submitted count_play_times_end",
                                       "Successfully count play duration"}));
        EXPECT_FALSE(config.reloadRankNormal);
    }
}

}  // namespace
