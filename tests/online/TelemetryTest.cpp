// The player events and counting statistics as the embedded service stores them: names, body
// keys in order, value formats, the journey-step filter and the two switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TelemetryService.h"
#include "online/AccountSDK.h"
#include "online/PlayerEventBody.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Scene.h"
#include "services/ConfigCtrl.h"
#include "services/GameRoot.h"
#include "services/OnlineLinking.h"
#include "services/StatisticsCtrl.h"

namespace onlinetest {
namespace {

using Body = nlohmann::ordered_json;
using Step = Config::EventStep;

// Fixture that sends events through a real AccountSDK and reads them back from the embedded
// service. Game statistics are filled in by hand, so no game has to run.
class Telemetry : public ::testing::Test {
protected:
    // The links are how the account reaches the config and the root for its bodies. The version
    // code 1003 and the root's version 1002 differ on purpose: a body that took one for the other
    // would fail its comparison.
    void SetUp() override {
        account.links = OnlineLinking::Of(&config, &root);
        config.versionCode = 1003;
        config.versionConfig = "cfg-7";
        root.version = "1002";
        root.channel = "test_channel";
    }
    // The size check does not abort the test, so the empty case must return an empty body instead
    // of calling back() on an empty vector.
    Body Only(const std::string& name) {
        const auto events = service.Events(name);
        EXPECT_EQ(events.size(), 1u) << name;
        return events.empty() ? Body() : events.back().body;
    }
    // A game of 125.9 s with two chains, as the statistics hold it at its end.
    void PlayedGame() {
        // A float that has no exact binary value: widened to double it would print as
        // 125.9000015..., while the stored body must read 125.9.
        stats.playTimeSec = 125.9f;
        stats.playtimeMin = 3;
        stats.score = 12900;
        stats.matchTimes = 3;
        stats.matchPreMinFloat = 1.0f;
        stats.matchPreMinInt = 1;
        stats.useItemTimes = 2;
        stats.usedReborn = true;
        stats.abandonGame = false;
        stats.beCatch = false;
        stats.isDaily = true;
        stats.isZenMode = false;
        stats.gameGuid = "0b7f6c2e-3a51-4d8e-9c1a-5e2f8d9b4a10";
        // The two maps need not share their keys: "1" has blocks here but no count, and the end
        // event then carries a block entry for it without a times entry.
        stats.matchComboTimes = {{"0", 1}, {"2", 1}};
        stats.matchComboBlockNum = {{"0", 180}, {"1", 80}, {"2", 120}};
    }
    // The fifteen game values under `prefix`.
    static Body GameValues(const std::string& prefix, size_t count = 15) {
        // The order of this list is the expected key order, and `count` cuts it from the end: 12
        // stops after beCatch and leaves out DailyChallenge, Zen and GameGuid. usedReborn and
        // abandonGame are JSON booleans, whereas beCatch, DailyChallenge and Zen are the strings
        // "True" and "False".
        const Body all = {{"playTimeSec", 125.9},   {"playtimeMin", 3},      {"score", 12900},
                          {"matchTimes", 3},        {"matchPreMinFloat", 1.0}, {"matchPreMinInt", 1},
                          {"useItemTimes", 2},      {"usedReborn", true},    {"abandonGame", false},
                          {"versionCode", 1003},    {"versionConfig", "cfg-7"}, {"beCatch", "False"},
                          {"DailyChallenge", "True"}, {"Zen", "False"},
                          {"GameGuid", "0b7f6c2e-3a51-4d8e-9c1a-5e2f8d9b4a10"}};
        Body body = Body::object();
        size_t n = 0;
        for (const auto& [key, value] : all.items())
            if (n++ < count) body[prefix + key] = value;
        return body;
    }

    // Declaration order matters from here on: root is created inside scene, and config takes
    // prefs, so each must come after what it uses.
    engine::Scene scene;
    GameRoot& root = scene.Add<GameRoot>();
    engine::PlayerPrefs prefs{""};
    ConfigCtrl config{prefs, nullptr, nullptr};
    AccountSDK account;
    StatisticsCtrl stats;
    // Last, so that it is built after the account and destroyed before it: its destructor waits
    // for open requests and then clears account.client, which needs a living account.
    TelemetryService service{account};
};

TEST_F(Telemetry, GameEventsCarryTheirBodies) {
    PlayedGame();
    account.GameEndEvent(stats);
    account.GameSaveEvent(stats);
    account.GameLoadEvent(stats);
    account.GameCheatEvent(stats);
    account.GameRebirthEvent();

    // Bodies are compared as dumped text because that also checks key order and number format: 1.0
    // and 1 are equal as JSON values but print differently. The assignments below therefore have
    // to follow the order in which the event writes its keys, with the marker after the game
    // values and the chain entries last.
    Body end = GameValues("VORNE_GAME_END_");
    end["VORNE_Start_End_Rebirth"] = "end";
    end["VORNE_GAME_END_matchComboTimes_0"] = 1;
    end["VORNE_GAME_END_matchComboTimes_2"] = 1;
    end["VORNE_GAME_END_matchComboBlockNum_0"] = 180;
    end["VORNE_GAME_END_matchComboBlockNum_1"] = 80;
    end["VORNE_GAME_END_matchComboBlockNum_2"] = 120;
    EXPECT_EQ(Only("VORNE_GAME_END").dump(), end.dump());
    // Save and load carry all fifteen values and their marker but no chain entries, although the
    // statistics hold some.
    Body save = GameValues("VORNE_GAME_SAVE_");
    save["VORNE_Start_End_Rebirth"] = "save";
    EXPECT_EQ(Only("VORNE_GAME_SAVE").dump(), save.dump());
    Body load = GameValues("VORNE_GAME_LOAD_");
    load["VORNE_Start_End_Rebirth"] = "load";
    EXPECT_EQ(Only("VORNE_GAME_LOAD").dump(), load.dump());
    // The cheat event has only the first twelve values and no start/end marker.
    EXPECT_EQ(Only("VORNE_CHEAT").dump(), GameValues("VORNE_CHEAT_", 12).dump());
    EXPECT_EQ(Only("VORNE_GAME_REBIRTH").dump(), (Body{{"VORNE_Start_End_Rebirth", "rebirth"}}).dump());
    EXPECT_EQ(service.EventNames(),
              (std::vector<std::string>{"VORNE_GAME_END", "VORNE_GAME_SAVE", "VORNE_GAME_LOAD", "VORNE_CHEAT",
                                        "VORNE_GAME_REBIRTH"}));
}

TEST_F(Telemetry, StartInitAdErrorAndStepBodies) {
    // The item 10001 is passed twice among three goods and comes out merged as "10001=2,10004=1,",
    // in order of first appearance and with a comma after the last entry too.
    GoodsInfo a{10001, 1, std::nullopt}, b{10004, 1, std::nullopt};
    account.GameStartEvent({a, b, a}, false, true);
    account.GameStartEvent({}, true, false);
    account.GameInitEvent();
    account.PlayeAdEvent("10005");
    account.GameErrorEvent("no more ad");
    // Without this flag the step event below would be dropped, as steps are reported for a first
    // login only.
    account.isFirstLogin = true;
    account.GameStepEvent(Step::MainMenu, Step::InitEnd);

    const auto starts = service.Events("VORNE_GAME_START");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].body.dump(), (Body{{"VORNE_GAME_START_GoodsCost", "10001=2,10004=1,"},
                                           {"VORNE_GAME_START_DailyChallenge", "False"},
                                           {"VORNE_GAME_START_Zen", "True"},
                                           {"VORNE_Start_End_Rebirth", "start"}})
                                         .dump());
    EXPECT_EQ(starts[1].body["VORNE_GAME_START_GoodsCost"], "");
    EXPECT_EQ(starts[1].body["VORNE_GAME_START_DailyChallenge"], "True");
    EXPECT_EQ(Only("VORNE_GAME_INIT").dump(), (Body{{"VORNE_GAME_INIT_PackageName", "io.sandwell.game"},
                                                    {"VORNE_GAME_INIT_Version", "1002"},
                                                    {"VORNE_GAME_INIT_Channel", "test_channel"},
                                                    {"VORNE_GAME_INIT_TopOn_ADID", build_settings::kAdVideoPlacement}})
                                                  .dump());
    EXPECT_EQ(Only("VORNE_AD").dump(),
              (Body{{"VORNE_AD_Channel", "test_channel"}, {"VORNE_AD_Version", "1002"}, {"VORNE_AD_ADId", "10005"}}).dump());
    EXPECT_EQ(Only("VORNE_ERROR").dump(), (Body{{"VORNE_ERROR_info", "no more ad"}}).dump());
    EXPECT_EQ(Only("VORNE_STEP").dump(), (Body{{"VORNE_STEP_Channel", "test_channel"},
                                               {"VORNE_STEP_Version", "1002"},
                                               {"VORNE_STEP_Step", "MainMenu"}})
                                             .dump());
}

TEST_F(Telemetry, CountingStatistics) {
    // CountPlayTimes runs twice and must read 2, so the service adds each report to the stored
    // value instead of replacing it.
    account.CountPlayTimesStart();
    account.CountPlayTimes();
    account.CountPlayTimes();
    account.CountPlayDuration(125);
    account.CountAdTimes();
    account.CountAdFinish();
    EXPECT_EQ(service.Statistic("count_play_times_start"), 1);
    EXPECT_EQ(service.Statistic("count_play_times_end"), 2);
    EXPECT_EQ(service.Statistic("count_play_duration"), 125);
    EXPECT_EQ(service.Statistic("count_ad_times"), 1);
    EXPECT_EQ(service.Statistic("count_ad_finish_times"), 1);
    // Statistics travel by their own request and leave no player event behind.
    EXPECT_TRUE(service.Events().empty());
}

// The journey steps: each once and in increasing order, and only from its stage on.
TEST_F(Telemetry, JourneyStepFilter) {
    // A step passes when it is above the last one and the last one has reached `min`. Row two has
    // last equal to min and is sent, so that bound is inclusive. The final two rows both repeat
    // the last step: InitEnd is sent, the other is dropped.
    const struct {
        Step last, step, min;
        bool sent;
    } cases[] = {
        {Step::MainMenu2, Step::Game_Normal, Step::InitEnd, false},          // 20 < 22: already past
        {Step::MainMenu2, Step::Game_Start_Three, Step::MainMenu2, true},
        {Step::GuideStep_End, Step::MainMenu2, Step::Game_Normal, false},    // 9 < 20: a later stage
        {Step::GuideStep_End, Step::MainMenu, Step::InitEnd, true},
        {Step::InitEnd, Step::InitEnd, Step::InitEnd, true},                 // InitEnd always passes
        {Step::Game_Use_SKill__, Step::Game_Use_SKill__, Step::InitEnd, false},  // once
    };
    account.isFirstLogin = true;
    for (const auto& c : cases) {
        // Set anew for each row because a sent step moves it. The stored events do pile up over
        // the rows, hence the comparison with the count taken before.
        account.lastStep = c.last;
        const size_t before = service.Events("VORNE_STEP").size();
        account.GameStepEvent(c.step, c.min);
        const auto steps = service.Events("VORNE_STEP");
        SCOPED_TRACE(PlayerEventBody::StepName(c.step));
        EXPECT_EQ(steps.size(), before + (c.sent ? 1 : 0));
        EXPECT_EQ(account.lastStep, c.sent ? c.step : c.last);  // a dropped step leaves it
        if (c.sent) {
            EXPECT_EQ(steps.back().body["VORNE_STEP_Step"], PlayerEventBody::StepName(c.step));
        }
    }
    // A returning player reports no steps.
    account.isFirstLogin = false;
    account.lastStep = Step::InitEnd;
    // By the numbers this step would pass, since MainMenu lies above InitEnd and the minimum is
    // reached; only the first-login flag holds it back, and lastStep staying put shows that.
    account.GameStepEvent(Step::MainMenu, Step::InitEnd);
    EXPECT_EQ(account.lastStep, Step::InitEnd);
}

// With a switch off nothing is sent and nothing changes.
TEST_F(Telemetry, SwitchesOffSendNothing) {
    // The fixture's service turned both switches on, so they go off here, after it was built. They
    // are static, shared by all accounts, and its destructor leaves them off for the next test.
    AccountSDK::enableWritePlayerEvent = false;
    AccountSDK::enableUpdatePlayerStatistics = false;
    account.isFirstLogin = true;
    account.lastStep = Step::InitEnd;
    PlayedGame();
    account.GameEndEvent(stats);
    account.GameStepEvent(Step::MainMenu, Step::InitEnd);
    account.GameErrorEvent("x");
    account.CountPlayTimes();
    // If lastStep moved while nothing is sent, the same step would count as past once the switch
    // is on again.
    EXPECT_EQ(account.lastStep, Step::InitEnd);
    EXPECT_TRUE(service.Events().empty());
    // No value at all, not zero: the statistic was never written.
    EXPECT_EQ(service.Statistic("count_play_times_end"), std::nullopt);
}

// A failed event is logged and reported, never shown; a failed report is dropped silently.
TEST_F(Telemetry, FailuresAreReportedWithoutADialog) {
    // Set beforehand to show that a failed event leaves a loading indicator of some other flow
    // alone.
    account.loadingShown = true;
    // Fails one request only: the rebirth event is lost, while the error report that follows,
    // itself a player event, gets through.
    service.client().hooks().FailNext(backend::Operation::WritePlayerEvent);
    engine::Log::Capture log;
    account.GameRebirthEvent();
    service.Settle();
    EXPECT_TRUE(log.Contains("========Something went wrong with your API call.  :("));
    const auto errors = service.Events("VORNE_ERROR");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].body["VORNE_ERROR_info"].get<std::string>().rfind(Config::playfabError + "/Client/WritePlayerEvent", 0),
              0u);
    EXPECT_FALSE(account.dialog);
    EXPECT_TRUE(account.loadingShown);

    // Both are armed because the failing statistics update sends its report as a player event,
    // which has to fail as well.
    service.client().hooks().FailNext(backend::Operation::UpdatePlayerStatistics);
    service.client().hooks().FailNext(backend::Operation::WritePlayerEvent);
    // A fresh capture, so the warnings of the first failure are not counted below.
    engine::Log::Capture second;
    account.CountPlayTimes();
    service.Settle();
    // Still the one from the first half. Had the failed report been reported in turn, that event
    // would have got through, as the hook was used up, and the count would be 2.
    EXPECT_EQ(service.Events("VORNE_ERROR").size(), 1u);  // its report failed too: dropped
    size_t warnings = 0;
    for (const auto& line : second.lines()) warnings += line.level == engine::Log::Level::Warning;
    EXPECT_EQ(warnings, 3u);
    EXPECT_FALSE(account.dialog);
}

}  // namespace
}  // namespace onlinetest
