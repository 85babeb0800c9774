/*
 * Follows the login from the store sign-in and age check to the backend session and the player's
 * loaded data, with its refusals, the naming of a new player and the recovery from a damaged
 * service file. Login() gives 1 for a player without a name, 0 for a named one and -1 when the
 * login does not get through. A named player's data is loaded during the login, a new player's
 * only once NewPlayer() succeeds. Tests about stored state close the world, alter its files and
 * then call Build() again, in that order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>

#include "OnlineWorld.h"
#include "platform/backend/DatabaseBytes.h"
#include "platform/engine/Log.h"
#include "platform/store/StoreSdk.h"
#include "services/ConfigCtrl.h"

namespace onlinetest {
namespace {

using Code = Config::ErrorCode;


using LoginFlow = OnlineWorld;

TEST_F(LoginFlow, NewPlayerGetsNoServerDataUntilNamed) {
    engine::Log::Capture log;
    EXPECT_EQ(Login(), 1);
    EXPECT_TRUE(log.Contains("当前未登录"));
    EXPECT_TRUE(log.Contains("==============初始化playfab===成功"));
    EXPECT_FALSE(account().roleId.empty());
    EXPECT_EQ(account().roleName, "");
    EXPECT_EQ(account().tapId.size(), 24u);
    EXPECT_TRUE(account().isFirstLogin);
    EXPECT_EQ(world->prefs.GetInt("isFirstLogin"), 1);
    EXPECT_EQ(world->config->versionCode, 0);  // no remote configuration yet
    EXPECT_FALSE(account().player.package);

    std::optional<Code> named;
    // Starts with a value, so the check below proves that the callback passed an empty report
    // instead of leaving this untouched.
    std::optional<std::string> error = "unset";
    account().NewPlayer("Tester", [&](Code code, std::optional<std::string> e) {
        named = code;
        error = e;
    });
    ASSERT_TRUE(Pump([&] { return named.has_value(); }));
    EXPECT_EQ(*named, Code::Success);
    EXPECT_FALSE(error);
    EXPECT_THAT(account().roleName, testing::MatchesRegex("Tester[0-9]{4}"));  // the name and its number
    EXPECT_EQ(world->config->versionCode, 1000);
    EXPECT_TRUE(account().player.package);
    EXPECT_EQ(account().player.leftCount, Config::DailyCount);
    EXPECT_TRUE(log.Contains("===玩家数据加载完毕==="));
    EXPECT_NE(account().curDataTime.year, 1);
}

TEST_F(LoginFlow, ReturningPlayerHasItsServerDataBeforeInitCB) {
    Register("Returning");
    engine::Log::Capture log;
    EXPECT_EQ(Login(), 0);
    EXPECT_TRUE(log.Contains("已登录"));
    EXPECT_TRUE(log.Contains("===玩家数据加载End==="));
    EXPECT_THAT(account().roleName, testing::MatchesRegex("Returning[0-9]{4}"));
    EXPECT_FALSE(account().isFirstLogin);
    EXPECT_EQ(world->config->versionCode, 1000);
    EXPECT_EQ(world->config->DownLoadURL, "https://example.invalid/sandwell");
    EXPECT_TRUE(account().openBanner);
    EXPECT_EQ(account().unlockZenTime.year, 2024);
    ASSERT_TRUE(account().player.package);
    EXPECT_FALSE(account().player.package->empty());
    EXPECT_TRUE(account().player.haveNewGift);
    EXPECT_EQ(account().entityType, "title_player_account");
    EXPECT_EQ(account().createTime.year >= 2024, true);
    // The steps and the initialisation event came before the first game-data read of the
    // run, with telemetry still off: none of them reached the service.
    EXPECT_TRUE(Maker()->playerEvents().List(std::nullopt).empty());
    EXPECT_EQ(account().lastStep, Config::EventStep::InitEnd);
}

TEST_F(LoginFlow, FirstRunOnThisDeviceOfANamedAccount) {
    Register();
    world.reset();
    // With prefs.json gone but the store's file kept, the device looks new while the backend
    // already knows the player by name.
    std::filesystem::remove(data.File("prefs.json"));
    Build();
    bool firstBeforeResult = false;
    account().initSDK([&](int) {});
    // The condition runs again and again until the login is through, so the variable ends up with
    // the last isFirstLogin seen before that. It is true while the preferences are missing, and
    // the named account then corrects it.
    Pump([&] {
        if (!account().LoggedIn()) firstBeforeResult = account().isFirstLogin;
        return account().LoggedIn();
    });
    EXPECT_TRUE(firstBeforeResult);
    EXPECT_FALSE(account().isFirstLogin);
}

TEST_F(LoginFlow, CancelledStoreLoginIsRetriedTwoSecondsLater) {
    world->storeSdk->script().NextLogin(store::StoreScript::Login::Cancel);
    engine::Log::Capture log;
    int isNew = -1;
    account().initSDK([&](int n) { isNew = n; });
    ASSERT_TRUE(Pump([&] { return log.Contains("登录取消"); }));
    EXPECT_TRUE(log.Contains("encounter exception:80002 message:the player cancelled the login"));
    const double cancelledAt = engine::Time::time;
    // The cancelled attempt does not write this line, so its first appearance marks the second
    // sign-in. The margin up to 2.2 seconds leaves room for the frames around the end of the wait.
    ASSERT_TRUE(Pump([&] { return Logged(log, "store: signing in as"); }));
    EXPECT_GE(engine::Time::time - cancelledAt, 2.0);
    EXPECT_LT(engine::Time::time - cancelledAt, 2.2);
    ASSERT_TRUE(Pump([&] { return isNew >= 0; }));
    EXPECT_EQ(isNew, 1);
    EXPECT_FALSE(account().dialog);
}

// The store and age-check refusals end at a dialog whose OK quits.
TEST_F(LoginFlow, StoreFailureAndAgeRefusalQuitFromTheirDialog) {
    const struct {
        const char* name;
        std::function<void(store::StoreSdk&)> script;
        const char* text;
    } cases[] = {
        {"login failed", [](store::StoreSdk& s) { s.script().NextLogin(store::StoreScript::Login::Fail); },
         "登录失败，请重试"},
        {"age refused", [](store::StoreSdk& s) { s.script().NextAgeCheckRefused(store::AgeCheck::kRefused); },
         "根据游戏适龄提示您无法游戏"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The quit request belongs to the application, not to one world. One left by the previous
        // case would fail the check made before OK is pressed.
        engine::Application::ClearQuitRequest();
        c.script(*world->storeSdk);
        EXPECT_EQ(Login(), -1);
        ASSERT_TRUE(account().dialog);
        EXPECT_EQ(account().dialog->text, c.text);
        EXPECT_FALSE(account().LoggedIn());
        EXPECT_FALSE(engine::Application::QuitRequested());
        account().PressDialogOk();
        EXPECT_TRUE(engine::Application::QuitRequested());
        Build();
    }
}

TEST_F(LoginFlow, BackendLoginErrorStopsAtTheErrorDialog) {
    client().hooks().FailNext(backend::Operation::LoginWithCustomID);
    account().SetLoading(true);
    engine::Log::Capture log;
    EXPECT_EQ(Login(), -1);
    ASSERT_TRUE(account().dialog);
    // Searching backwards from position 0 tests for a prefix: the text must begin with the error
    // heading and the path of the failed call.
    EXPECT_EQ(account().dialog->text.rfind(Config::playfabError + "/Client/LoginWithCustomID: ", 0), 0u)
        << account().dialog->text;
    EXPECT_FALSE(account().loadingShown);
    EXPECT_FALSE(account().LoggedIn());
    EXPECT_TRUE(log.Contains("========Something went wrong with your API call.  :("));
    EXPECT_TRUE(log.Contains("========PlayFabError Finish========================="));
    EXPECT_TRUE(Maker()->playerEvents().List(std::nullopt).empty());  // telemetry is still off
    // Nothing is retried: more frames change nothing.
    for (int i = 0; i < 300; ++i) world->Step();
    // The 300 steps are five seconds, longer than the two seconds after which a cancelled store
    // login is tried again.
    EXPECT_FALSE(account().LoggedIn());
}

TEST_F(LoginFlow, ATitleIdAlreadySetStays) {
    client().SetTitleId("F00D1");  // not this service's title
    // The login must use the id it finds instead of putting its own in place, even though this one
    // leads to a refusal.
    EXPECT_EQ(Login(), -1);
    EXPECT_EQ(client().TitleId(), "F00D1");
    ASSERT_TRUE(account().dialog);
    EXPECT_NE(account().dialog->text.find("title id"), std::string::npos) << account().dialog->text;
}

TEST_F(LoginFlow, RefusedNameComesBackWithTheReport) {
    ASSERT_EQ(Login(), 1);
    // One name is too long, one holds a control character and one a non-ASCII character written as
    // UTF-8 bytes. The three tries share one session, so a refusal leaves the player able to try
    // again.
    for (const char* name : {"a name that is much longer than allowed", "tab\there", "Sa\xe2\x80\x8bndy"}) {
        SCOPED_TRACE(name);
        std::optional<Code> code;
        std::optional<std::string> report;
        account().NewPlayer(name, [&](Code c, std::optional<std::string> r) {
            code = c;
            report = r;
        });
        ASSERT_TRUE(Pump([&] { return code.has_value(); }));
        EXPECT_EQ(*code, Code::NameError);
        ASSERT_TRUE(report);
        EXPECT_NE(report->find("/Client/UpdateUserTitleDisplayName"), std::string::npos);
        ASSERT_TRUE(account().dialog);
        // The caller gets the bare report; the dialog shows the same text behind the error
        // heading.
        EXPECT_EQ(account().dialog->text, Config::playfabError + *report);
        EXPECT_EQ(account().roleName, "");
    }
}

// Other players already have "Tester" with the numbers drawn next: each taken number is drawn
// again, silently; after five the backend's refusal is shown, and the next try goes on.
TEST_F(LoginFlow, ANameWithANumberAnotherPlayerHasGetsAnotherNumber) {
    ASSERT_EQ(Login(), 1);
    // A copy of the generator yields the numbers the account will draw, without moving the
    // account's own sequence on.
    engine::Random upcoming = account().nameRandom;  // the numbers the next tries draw
    std::vector<std::string> taken;
    for (int k = 0; k < AccountSDK::kNameAttempts; ++k) {
        // The format pads to four digits, so a draw of 42 gives "Tester0042"; eight bytes hold the
        // digits and the closing zero.
        char number[8];
        std::snprintf(number, sizeof number, "%04d", upcoming.Range(0, 10000));
        taken.push_back(std::string("Tester") + number);
    }
    auto maker = Maker();
    ASSERT_TRUE(maker);
    for (size_t k = 0; k < taken.size(); ++k) {
        const std::string ticket = MakerLogin(*maker, "other-" + std::to_string(k));
        ASSERT_TRUE(maker->UpdateUserTitleDisplayName(ticket, {taken[k]}).ok());
    }
    const auto name = [&](std::optional<std::string>* report) {
        std::optional<Code> code;
        account().NewPlayer("Tester", [&](Code c, std::optional<std::string> r) {
            code = c;
            *report = r;
        });
        EXPECT_TRUE(Pump([&] { return code.has_value(); }));
        // A callback that never ran turns into CommonError, which neither of the results expected
        // below matches.
        return code.value_or(Code::CommonError);
    };
    std::optional<std::string> report;
    // Every draw of the first try hits a taken name, so the refusal shown is the one for the last
    // of them. The second try goes on from the next number in the sequence instead of repeating
    // the same ones, which is why it can succeed.
    EXPECT_EQ(name(&report), Code::NameError);
    ASSERT_TRUE(report);
    EXPECT_NE(report->find("taken by another player"), std::string::npos) << *report;
    EXPECT_NE(report->find(taken.back()), std::string::npos) << *report;
    ASSERT_TRUE(account().dialog);
    EXPECT_EQ(account().roleName, "");
    // Dismissed here so that the last check of the test can only see a dialog of the second try.
    account().PressDialogOk();

    EXPECT_EQ(name(&report), Code::Success);
    EXPECT_FALSE(report);
    EXPECT_THAT(account().roleName, testing::MatchesRegex("Tester[0-9]{4}"));
    EXPECT_TRUE(std::find(taken.begin(), taken.end(), account().roleName) == taken.end());
    EXPECT_FALSE(account().dialog);
}

TEST_F(LoginFlow, DamagedDatabaseIsReportedOnceAndTheLoginGoesOn) {
    world.reset();
    {
        // Written while no world is open. The stream is a temporary that closes at the end of the
        // statement, so the text is in the file before Build() runs.
        std::ofstream(service.File(backend::Service::kFileName), std::ios::trunc) << "not a database";
    }
    Build();
    EXPECT_EQ(Login(), 1);  // a fresh service: a new account
    // The notice is the dialog the login leaves up; once it is dismissed, a second start-up
    // in the same run says nothing more.
    ASSERT_TRUE(account().dialog);
    EXPECT_NE(account().dialog->text.find("damaged"), std::string::npos);
    account().PressDialogOk();
    account().initSDK([](int) {});
    Settle();
    EXPECT_FALSE(account().dialog);
}

// A notice that is due when a call fails comes after the call's error message, which it
// explains: the player reads it, it is not covered by that message.
TEST_F(LoginFlow, ANoticeDueAtAFailedCallStaysUpOverItsError) {
    world.reset();
    {
        std::ofstream(service.File(backend::Service::kFileName), std::ios::trunc) << "not a database";
    }
    Build();
    engine::Log::Capture quiet;
    std::optional<Code> code;
    account().GetCharacterInventory([&](Code c) { code = c; });  // no session yet: it fails
    Settle();
    // Two messages compete here, the call's own error and the notice about the damaged file. The
    // callback still gets the call's CommonError, while the notice is what stays on the screen.
    EXPECT_EQ(code, Code::CommonError);
    ASSERT_TRUE(account().dialog);
    EXPECT_NE(account().dialog->text.find("damaged"), std::string::npos) << account().dialog->text;
    EXPECT_NE(MessageShown().find("damaged"), std::string::npos) << MessageShown();
}

// Damage a call meets is repaired at the next call, from the copy the last clean close
// took; the player hears of it then, not only at start-up.
TEST_F(LoginFlow, DamageFoundInUseIsToldWhenTheFileIsRepaired) {
    Register();
    world.reset();  // a clean close: the day's copy
    // The order is essential: the close takes the copy, and only then is the page broken, so the
    // damage is in the file and not in the copy.
    backendtest::BreakPage(service.File(backend::Service::kFileName), "inventory");
    Build();
    engine::Log::Capture quiet;
    EXPECT_EQ(Login(), 0);  // the inventory read failed; the reads after it found the copy in place
    ASSERT_TRUE(account().dialog);
    EXPECT_NE(account().dialog->text.find("has been restored to its copy of"), std::string::npos)
        << account().dialog->text;
    // The name and the login result of 0 tell a restored copy from a fresh service, where the
    // player would be new and Login() would give 1.
    EXPECT_THAT(account().roleName, testing::MatchesRegex("Returning[0-9]{4}"));
}

TEST_F(LoginFlow, SecretsStayOutOfTheLog) {
    engine::Log::Capture log;
    Register();
    Login();
    // Matches 64 lowercase hexadecimal digits in a row anywhere in a line, so a ticket inside a
    // longer message is found too. Capturing began before Register(), so the registration's lines
    // are searched as well.
    const std::regex ticket("[0-9a-f]{64}");
    for (const auto& line : log.lines()) {
        EXPECT_FALSE(std::regex_search(line.text, ticket)) << line.text;
        EXPECT_EQ(line.text.find(build_settings::kStoreClientToken), std::string::npos) << line.text;
    }
}

TEST_F(LoginFlow, PeriodicTimeRefreshWaitsForTheLoginAndRunsEveryMinute) {
    engine::Log::Capture log;
    // At 60 steps a second this is 61 seconds. Without a session the counter runs on past 60
    // instead of starting over, so a refresh is already due when the login comes.
    for (int i = 0; i < 61 * 60; ++i) world->Step();  // no session yet: nothing is sent
    EXPECT_FALSE(log.Contains("=====update "));
    EXPECT_GT(account().countSec, 60.0f);
    Register();
    ASSERT_EQ(Login(), 0);
    Settle();
    auto updates = [&] {
        return std::count_if(log.lines().begin(), log.lines().end(),
                             [](const auto& l) { return l.text.rfind("=====update ", 0) == 0; });
    };
    // Counted after Settle(), so that the refresh already due is not taken for one of the two. The
    // 121 seconds then cover the marks at 60 and 120.
    const auto before = updates();
    for (int i = 0; i < 121 * 60; ++i) world->Step();
    EXPECT_EQ(updates() - before, 2);
    EXPECT_EQ(account().player.leftCount, Config::DailyCount);
}

TEST(CompoundOperation, CompletesOnceAllHaveFinishedAndIgnoresStrayFinishes) {
    AccountSDK account;
    int first = 0, second = 0;
    account.FinishCallBack();  // nothing waits: nothing runs
    // Count and callback are set together. The first finish leaves one call outstanding and
    // nothing runs; the second runs the callback and clears it, so it cannot run twice.
    account.waitCount = 2;
    account.waitCallBack = [&](Code) { ++first; };
    account.FinishCallBack();
    EXPECT_EQ(first, 0);
    account.FinishCallBack();
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(account.waitCallBack);
    account.FinishCallBack();  // late: changes nothing visible
    // A new operation sets the count afresh, so the stray finish before it is not carried over:
    // one finish completes this operation, and the first callback stays at one run.
    account.waitCount = 1;
    account.waitCallBack = [&](Code) { ++second; };
    account.FinishCallBack();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace onlinetest
