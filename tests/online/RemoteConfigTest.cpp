/*
 * Checks how start-up and play react to title data, the key and value settings held by the
 * backend. A test writes values through a second connection to the service, rebuilds the world so
 * that a new run reads them, then runs frames until the login completes or a dialog stops it.
 * Register comes first where a returning player is wanted; it rebuilds the world too, so hooks set
 * on the client before it are lost. Two tests need no world and feed values straight to the
 * settings and the parsers.
 */
#include <gtest/gtest.h>

#include "OnlineWorld.h"
#include "online/DateTimeText.h"
#include "online/TitleValue.h"
#include "platform/engine/Log.h"
#include "services/ConfigCtrl.h"
#include "services/OnlineLinking.h"

namespace onlinetest {
namespace {

using Code = Config::ErrorCode;
using RemoteConfig = OnlineWorld;

int64_t Ms(const DateTime& t) { return t.TotalMilliseconds(); }

TEST_F(RemoteConfig, VersionGates) {
    // The app is version 1000.
    const struct {
        const char* min;
        const char* recommend;
        const char* dialog;  // none: start-up goes through
        bool question;
    } cases[] = {
        {"1000", "1000", nullptr, false},
        {"999", "1000", nullptr, false},
        {"1001", "1000", "游戏版本过低，请更新", false},
        {"1000", "1001", "有船新版本出现了，快去下载啊", true},
    };
    // After this a completed login gives 0 for a known player; the first login of a new one gives
    // 1.
    Register();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.min) + " / " + c.recommend);
        SetTitleData("VersionMin", c.min);
        SetTitleData("VersoinRecommend", c.recommend);
        SetTitleData("DownLoadURL", "https://example.invalid/update");
        Build();
        // Raised by hand, so that the check for false below shows that it was taken down for the
        // dialog.
        account().SetLoading(true);
        const int isNew = Login();
        if (!c.dialog) {
            EXPECT_EQ(isNew, 0);
            EXPECT_FALSE(account().dialog);
            continue;
        }
        // The dialog came before completion, so Login still holds its -1: version 1000 is below a
        // minimum or a recommendation of 1001.
        EXPECT_EQ(isNew, -1);
        ASSERT_TRUE(account().dialog);
        EXPECT_EQ(account().dialog->text, c.dialog);
        EXPECT_EQ(account().dialog->question, c.question);
        EXPECT_FALSE(account().loadingShown);
        // The address is already applied when the dialog comes up, although start-up has not
        // completed.
        EXPECT_EQ(world->config->DownLoadURL, "https://example.invalid/update");
    }
}

TEST_F(RemoteConfig, VersionTooOldStaysAndEveryOkOpensTheStorePage) {
    Register();
    SetTitleData("VersionMin", "2000");
    Build();
    // The list belongs to the application, not to the world, and may hold pages from earlier runs,
    // so its growth is measured.
    const size_t opened = engine::Application::OpenedUrls().size();
    EXPECT_EQ(Login(), -1);
    for (int press = 1; press <= 2; ++press) {
        ASSERT_TRUE(account().PressDialogOk());
        ASSERT_TRUE(account().dialog);  // it stays
        EXPECT_EQ(engine::Application::OpenedUrls().size(), opened + press);
        EXPECT_EQ(engine::Application::OpenedUrls().back(), "https://example.invalid/sandwell");
    }
    // Gives a start-up that wrongly carried on the frames to show itself before the check.
    Settle();
    EXPECT_FALSE(account().player.package);  // start-up went no further
}

TEST_F(RemoteConfig, UpdateSuggestionGoesOnBehindTheLoadingIndicatorEitherWay) {
    Register();
    SetTitleData("VersoinRecommend", "2000");
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        Build();
        const size_t opened = engine::Application::OpenedUrls().size();
        int isNew = -1;
        // Called directly because Login returns at the dialog, while here the completion is
        // awaited in a second step after the button. Until then isNew stays -1.
        account().initSDK([&](int n) { isNew = n; });
        ASSERT_TRUE(Pump([&] { return AtDialog(); }));
        ok ? account().PressDialogOk() : account().PressDialogCancel();
        EXPECT_TRUE(account().loadingShown);
        // Both buttons let start-up go on, but only OK opens a page, and just one.
        EXPECT_EQ(engine::Application::OpenedUrls().size(), opened + (ok ? 1 : 0));
        ASSERT_TRUE(Pump([&] { return isNew >= 0; }));
        EXPECT_EQ(isNew, 0);
    }
}

// A start-up key that is missing or malformed stops the start-up at that key: the values
// before it are applied, the log names the key (and the value), and the player sees why.
TEST_F(RemoteConfig, BadStartupKeysStopWhereTheyAre) {
    const struct {
        const char* key;
        const char* value;  // null: the key is removed
        const char* logged;
        // False only for VersionCode: it is taken before DownLoadURL, so a stop there leaves the
        // old address in place, while a stop at one of the other keys comes after it.
        bool urlApplied;
    } cases[] = {
        {"VersionCode", nullptr, "the title data has no \"VersionCode\"", false},
        {"VersionCode", "10O0", "title data \"VersionCode\" = \"10O0\" is not a whole number", false},
        {"UnlockZenTime", "soon", "title data \"UnlockZenTime\" = \"soon\" is not a date-time", true},
        {"OpenBanner", nullptr, "the title data has no \"OpenBanner\"", true},
        {"VersionMin", "", "title data \"VersionMin\" = \"\" is not a whole number", true},
        {"VersoinRecommend", nullptr, "the title data has no \"VersoinRecommend\"", true},
    };
    Register();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // A removed key and an empty value are different failures: the first is logged as missing,
        // the second as not a whole number.
        if (c.value) SetTitleData(c.key, c.value);
        else RemoveTitleData(c.key);
        SetTitleData("DownLoadURL", "https://example.invalid/new");
        Build();
        // Has to exist before the login, whose log lines it collects.
        engine::Log::Capture log;
        account().SetLoading(true);
        EXPECT_EQ(Login(), -1);
        EXPECT_TRUE(log.Contains(std::string("start-up stopped: ") + c.logged));
        ASSERT_TRUE(account().dialog);
        EXPECT_NE(account().dialog->text.find(c.key), std::string::npos);
        EXPECT_FALSE(account().loadingShown);
        // Compares two booleans, so an address applied too early fails just as one that was not
        // applied.
        EXPECT_EQ(world->config->DownLoadURL == "https://example.invalid/new", c.urlApplied);
        EXPECT_FALSE(account().player.package);
        // Put the seed's value back for the next case.
        const std::map<std::string, std::string> seed = {{"VersionCode", "1000"},
                                                         {"UnlockZenTime", "2024-01-01 00:00:00"},
                                                         {"OpenBanner", "true"},
                                                         {"VersionMin", "1000"},
                                                         {"VersoinRecommend", "1000"}};
        // The cases share one service folder. A bad VersionCode left behind would stop the later
        // cases there, before the key they are about.
        SetTitleData(c.key, seed.at(c.key));
    }
}

TEST_F(RemoteConfig, OpenBannerIsCaseSensitiveAndTheSwitchesAreNot) {
    // The capital T makes this value false rather than malformed: the login below still completes,
    // where a malformed start-up key would stop it.
    SetTitleData("OpenBanner", "True");
    SetTitleData("EnableWritePlayerEvent", " True ");
    SetTitleData("EnableUpdatePlayerStatistics", "FALSE");
    Register();
    EXPECT_FALSE(AccountSDK::enableWritePlayerEvent);  // false at the start of every run
    ASSERT_EQ(Login(), 0);
    EXPECT_FALSE(account().openBanner);
    bool done = false;
    // The switches are checked only once this read has succeeded; the first one was still false
    // before the login.
    account().GetGameData([&](Code code) { done = code == Code::Success; });
    ASSERT_TRUE(Pump([&] { return done; }));
    EXPECT_TRUE(AccountSDK::enableWritePlayerEvent);
    EXPECT_FALSE(AccountSDK::enableUpdatePlayerStatistics);
}

TEST(GameData, AppliesThePresentKeysInOrderAndStopsAtABadOne) {
    engine::PlayerPrefs prefs{""};
    ConfigCtrl config{prefs, nullptr, nullptr};
    AccountSDK account;
    // Connects the account to the settings object, which is where the values read below end up.
    account.links = OnlineLinking::Of(&config, nullptr);
    engine::Log::Capture log;
    // Spaces around a number and exponents are accepted, so " 7" gives 7 and "1e1" gives 10. An
    // unknown key is passed over and does not make the result false.
    EXPECT_TRUE(account.SetGameNormalData({{"VersionConfig", "v7"},
                                           {"BeginSpeed", "60.5"},
                                           {"BeginToHighMatchNumber", " 7"},
                                           {"ScorePowNum", "1e1"},
                                           {"Unrelated", "x"}}));
    EXPECT_EQ(config.versionConfig, "v7");
    EXPECT_FLOAT_EQ(config.beginSpeed, 60.5f);
    EXPECT_EQ(config.beginToHighMatchNumer, 7);
    EXPECT_FLOAT_EQ(config.scorePowNum, 10);
    EXPECT_FLOAT_EQ(config.maxSpeed, 75);  // absent: unchanged

    // SpeedAdd comes before HighSpeed and is applied. HighSpeed fails and keeps its 180, and
    // ZenSpeed keeps 30 although its own value is well formed. Nothing already applied is rolled
    // back.
    EXPECT_FALSE(account.SetGameNormalData({{"SpeedAdd", "3"}, {"HighSpeed", "fast"}, {"ZenSpeed", "40"}}));
    EXPECT_FLOAT_EQ(config.addSpeed, 3);
    EXPECT_FLOAT_EQ(config.highSpeed, 180);
    EXPECT_FLOAT_EQ(config.zenSpeed, 30);  // after the bad key: not applied
    EXPECT_TRUE(log.Contains(
        "game data: title data \"HighSpeed\" = \"fast\" is not a number; the keys after it keep their values"));
    // Pins the length of the key list: adding or removing a key means changing this number too.
    EXPECT_EQ(AccountSDK::CreateNormalDataKey().size(), 15u);
}

TEST(TitleValues, ParseAsTheGameReadsThem) {
    EXPECT_EQ(TitleValue::Int(" -5 "), -5);
    // One more than the largest 32-bit int: refused, not wrapped round or clamped.
    EXPECT_EQ(TitleValue::Int("2147483648"), std::nullopt);
    EXPECT_EQ(TitleValue::Int("1.0"), std::nullopt);
    EXPECT_EQ(TitleValue::Float("2.5"), 2.5f);
    EXPECT_EQ(TitleValue::Float("2,5"), std::nullopt);
    // Results that are not finite are refused, both "nan" itself and 1e999, which is too large for
    // a float.
    EXPECT_EQ(TitleValue::Float("nan"), std::nullopt);
    EXPECT_EQ(TitleValue::Float("1e999"), std::nullopt);
    EXPECT_EQ(TitleValue::Bool("tRuE"), true);
    EXPECT_EQ(TitleValue::Bool("yes"), std::nullopt);
    // The T separator is accepted, and the fraction .5 means 500 ms, not 5.
    const auto t = TitleValue::Date("2024-02-29T23:59:58.5");
    ASSERT_TRUE(t);
    EXPECT_EQ(DateTimeText::Format(*t, "yyyy-MM-dd HH:mm:ss.fff"), "2024-02-29 23:59:58.500");
    EXPECT_EQ(TitleValue::Date("2023-02-29"), std::nullopt);
    EXPECT_EQ(TitleValue::Date("2024/1/5")->day, 5);
    // Line breaks and quotes come out as hex codes, so a value stays on one log line and its
    // closing quote is unmistakable.
    EXPECT_EQ(TitleValue::Shown("a\nb\""), "\"a\\x0Ab\\x22\"");
    // Of 100 characters 80 are kept, and the dots stand outside the quotes to show that they are
    // not part of the value.
    EXPECT_EQ(TitleValue::Shown(std::string(100, 'x')), "\"" + std::string(80, 'x') + "\"...");
}

TEST_F(RemoteConfig, ServerTimeComesFromTheBackendOnceThenRunsOn) {
    // 20:00 UTC plus 8 hours is 04:00 on the next day, so the month turns as well, from January to
    // February.
    client().SetServiceClock([] { return int64_t{1706731200000}; });  // 2024-01-31 20:00 UTC
    Register();
    // Set again because Register ended in a rebuild, which made a new client without the first
    // clock.
    client().SetServiceClock([] { return int64_t{1706731200000}; });
    ASSERT_EQ(Login(), 0);
    EXPECT_EQ(Ms(account().curDataTime), Ms(DateTime{2024, 2, 1, 4, 0}));
    EXPECT_EQ(account().curDataTime.day, 1);
    // 90 s of real time later, also while the game was paused, it has moved on by 90 s (and
    // by the few frames the rest of the login took after the time was read).
    const double sinceRead = engine::Time::realtimeSinceStartup - std::stod(account().newTime);
    engine::Time::timeScale = 0;
    // 90 * 60 frames at 60 a second make 90 s of real time, while the time scale of 0 holds game
    // time still.
    for (int i = 0; i < 90 * 60; ++i) world->Step();
    engine::Time::timeScale = 1;
    client().hooks().FailNext(backend::Operation::GetTime);  // would show if it were asked
    bool done = false;
    account().GetServerTime([&](Code) { done = true; });
    EXPECT_TRUE(done);  // at once, without a request
    // If the login ran on for 0.05 s after the read, 90,050 ms are expected. The 2 ms of tolerance
    // leave room for rounding.
    EXPECT_NEAR(static_cast<double>(Ms(account().curDataTime) - Ms(DateTime{2024, 2, 1, 4, 0})),
                90'000.0 + sinceRead * 1000, 2.0);
}

TEST_F(RemoteConfig, ServerTimeFallsBackToNetworkTimeWithoutADialog) {
    Register();
    // Set after Register, whose own logins would otherwise use up the failure and whose rebuild
    // replaces the client.
    client().hooks().FailNext(backend::Operation::GetTime);
    // Needed for the last check to mean anything: with telemetry off, no report would be stored
    // whatever happened.
    AccountSDK::enableWritePlayerEvent = true;  // an error report would reach the service
    ASSERT_EQ(Login(), 0);
    // The local NTP responder says 2024-02-25 08:00:00.500 in UTC+8.
    EXPECT_NEAR(static_cast<double>(Ms(account().curDataTime)), static_cast<double>(Ms(DateTime{2024, 2, 25, 8, 0, 0, 500})),
                2000.0);
    EXPECT_FALSE(account().dialog);
    EXPECT_TRUE(ErrorReports().empty());
}

TEST_F(RemoteConfig, TitleDataReads) {
    Register();
    ASSERT_EQ(Login(), 0);
    // Empty until the callback runs, so that waiting for an answer does not depend on which code
    // it brings.
    std::optional<Code> code;
    std::optional<std::string> value;
    account().GetTitleDataByKey("NoSuchKey", [&](Code c, std::optional<std::string> v) {
        code = c;
        value = v;
    });
    ASSERT_TRUE(Pump([&] { return code.has_value(); }));
    EXPECT_EQ(*code, Code::CommonError);
    EXPECT_FALSE(value);
    EXPECT_FALSE(account().dialog);  // a missing key is no backend error

    // Without this the next wait would end at once on the previous answer.
    code.reset();
    account().GetTitleDataByKey("VersionCode", [&](Code c, std::optional<std::string> v) {
        code = c;
        value = v;
    });
    ASSERT_TRUE(Pump([&] { return code.has_value(); }));
    EXPECT_EQ(*code, Code::Success);
    EXPECT_EQ(value, "1000");

    // A failed read: the error dialog, then the failure code.
    client().hooks().FailNext(backend::Operation::GetTitleData);
    std::optional<Code> listCode;
    // Starts as true, so that only a callback with a null map can turn it false.
    bool gotData = true;
    account().GetTitleDataByKeyList({"VersionCode"}, [&](Code c, const std::map<std::string, std::string>* d) {
        listCode = c;
        gotData = d != nullptr;
    });
    ASSERT_TRUE(Pump([&] { return listCode.has_value(); }));
    EXPECT_EQ(*listCode, Code::CommonError);
    EXPECT_FALSE(gotData);
    EXPECT_TRUE(account().dialog);

    // The game data read fails: the callers start anyway with the values they hold.
    client().hooks().FailNext(backend::Operation::GetTitleData);
    std::optional<Code> gameData;
    // The callback has to come on failure too, carrying the failure code, or a caller waiting for
    // it would never start.
    account().GetGameData([&](Code c) { gameData = c; });
    ASSERT_TRUE(Pump([&] { return gameData.has_value(); }));
    EXPECT_EQ(*gameData, Code::CommonError);
}

}  // namespace
}  // namespace onlinetest
