/*
 * Runs the store SDK against a temporary directory, covering sign-in, the stored account and the
 * age check. Results come back through callbacks, so the tests drain the main-thread queue before
 * they look at them. The fixture's prompt stands in for the player, and the SDK's script forces
 * outcomes that a normal run would not give.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "build_settings.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/TempDir.h"
#include "platform/store/AgeCheck.h"
#include "platform/store/StoreSdk.h"

namespace store {
namespace {

class Store : public ::testing::Test {
protected:
    void SetUp() override {
        // The queue is shared by the whole process, so work left by an earlier test is run off
        // before this one starts.
        engine::MainThread::Drain();
        sdk = std::make_unique<StoreSdk>(dir.path(), "Sandy");
        ASSERT_TRUE(sdk->Init(Config()));
        // Answers at once, inside the call, with the value accept has at that moment; a test may
        // change it between logins.
        sdk->SetSignInPrompt([this](const std::string& nickname, std::function<void(bool)> answer) {
            prompted.push_back(nickname);
            answer(accept);
        });
    }
    static StoreConfig Config() {
        return {build_settings::kStoreClientId, build_settings::kStoreClientToken, build_settings::kStoreServerUrl, "CN"};
    }
    std::optional<StoreUser> CurrentUser() {
        // The outer optional tells whether the callback ran at all, the inner one whether a user
        // is signed in.
        std::optional<std::optional<StoreUser>> answer;
        sdk->GetCurrentUser([&](std::optional<StoreUser> user) { answer = user; });
        engine::MainThread::Drain();
        EXPECT_TRUE(answer);
        return answer ? *answer : std::nullopt;
    }
    // The user, or the exception's code as a negative number.
    std::variant<StoreUser, int> LoginNow() {
        std::optional<std::variant<StoreUser, int>> result;
        sdk->Login([&](const StoreUser& u) { result = u; }, [&](const StoreException& e) { result = -e.code; });
        // A login may need more than one drain. The limit of three makes a lost callback fail the
        // test instead of hanging it.
        for (int i = 0; i < 3 && !result; ++i) engine::MainThread::Drain();
        EXPECT_TRUE(result);
        return result ? *result : std::variant<StoreUser, int>(0);
    }
    enginetest::TempDir dir;
    std::unique_ptr<StoreSdk> sdk;
    std::vector<std::string> prompted;
    bool accept = true;
};

TEST_F(Store, TheFirstLoginAsksThePlayerAndLaterRunsFindTheUser) {
    EXPECT_FALSE(CurrentUser());
    const auto first = LoginNow();
    ASSERT_TRUE(std::holds_alternative<StoreUser>(first));
    const StoreUser user = std::get<StoreUser>(first);
    EXPECT_EQ(user.objectId.size(), 24u);
    EXPECT_EQ(user.nickname, "Sandy");
    EXPECT_EQ(prompted, (std::vector<std::string>{"Sandy"}));

    // Only the directory links the two objects, so finding the user again proves that the account
    // was saved. The prompt is not carried over and has to be set again before the next login.
    sdk = std::make_unique<StoreSdk>(dir.path(), "Sandy");  // the next run
    sdk->Init(Config());
    const auto again = CurrentUser();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->objectId, user.objectId);
    sdk->Logout();
    EXPECT_FALSE(CurrentUser());
    sdk->SetSignInPrompt([](const std::string&, std::function<void(bool)> answer) { answer(true); });
    EXPECT_EQ(std::get<StoreUser>(LoginNow()).objectId, user.objectId);  // the id is made once
}

TEST_F(Store, CancelledFailedAndUnpreparedLogins) {
    accept = false;
    EXPECT_EQ(std::get<int>(LoginNow()), -kLoginCancelled);
    accept = true;
    sdk->script().NextLogin(StoreScript::Login::Cancel);
    // LoginNow negates codes, so this is an exception with code 80002.
    EXPECT_EQ(std::get<int>(LoginNow()), -80002);
    sdk->script().NextLogin(StoreScript::Login::Fail);
    EXPECT_EQ(std::get<int>(LoginNow()), -kLoginFailed);
    EXPECT_TRUE(std::holds_alternative<StoreUser>(LoginNow()));  // scripts are used once
    // Four logins but two prompts: the declined one and the last. Scripted outcomes do not ask the
    // player.
    EXPECT_EQ(prompted.size(), 2u);

    StoreSdk bad(dir.path());
    engine::Log::Capture log;
    EXPECT_FALSE(bad.Init({"short", build_settings::kStoreClientToken, "https://x.invalid", "CN"}));
    // The client token must not appear in any log line, even when Init fails.
    for (const auto& line : log.texts()) EXPECT_EQ(line.find(build_settings::kStoreClientToken), std::string::npos);
    std::optional<int> code;
    // Login after a failed Init still reports through the failure callback, and the missing
    // success callback is not needed.
    bad.Login(nullptr, [&](const StoreException& e) { code = e.code; });
    engine::MainThread::Drain();
    EXPECT_EQ(code, kLoginNotReady);
}

TEST_F(Store, ADamagedAccountFileIsKeptAsideAndAFreshAccountMade) {
    // The temporary stream closes at the end of this statement, so the broken text is on disk
    // before the SDK reads it.
    std::ofstream(dir.File(StoreSdk::kFileName)) << "{not json";
    engine::Log::Capture log;
    EXPECT_FALSE(CurrentUser());
    EXPECT_TRUE(std::holds_alternative<StoreUser>(LoginNow()));
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"store_account.json", "store_account.json.damaged"}));
}

TEST_F(Store, TheAgeCheckAllowsTheSignedInUserUnlessRefused) {
    const std::string id = std::get<StoreUser>(LoginNow()).objectId;
    AgeCheck check(*sdk);
    std::vector<int> codes;
    check.Init({build_settings::kStoreClientId, false}, [&](int code, const std::string&) { codes.push_back(code); });
    check.Startup(id, true);
    // The scripted refusal covers one check only. The four calls give 500 for the signed-in user,
    // then the refusal, then kUnknownUser for a foreign id, and 500 again.
    sdk->script().NextAgeCheckRefused(AgeCheck::kRefused);
    check.Startup(id, true);
    check.Startup("0123456789abcdef01234567", true);  // not the signed-in user
    check.Startup(id, true);
    engine::MainThread::Drain();
    EXPECT_EQ(codes, (std::vector<int>{500, AgeCheck::kRefused, AgeCheck::kUnknownUser, 500}));
}

}  // namespace
}  // namespace store
