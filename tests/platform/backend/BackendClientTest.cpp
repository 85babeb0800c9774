#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "DatabaseBytes.h"
#include "FailingVfs.h"
#include "ServiceFixture.h"
#include "platform/backend/BackendClient.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"

namespace backendtest {
namespace {

using backend::BackendClient;
using backend::BackendError;
using backend::ErrorCode;
using backend::Operation;

// Drains the main-thread queue, as the frame does, until `done` or two seconds have passed.
template <class Pred>
bool PumpUntil(Pred done) {
    // A monotonic clock, so a change of the system time cannot stretch or cut the wait. The bound
    // turns a lost completion into a failed test instead of a hang.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        engine::MainThread::Drain();
        // The pause gives the worker time to answer between two drains.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class Client : public ::testing::Test {
protected:
    void SetUp() override {
        engine::MainThread::Drain();
        client = std::make_unique<BackendClient>(
            backend::ServiceOptions{dir.path(), SeedDir(), build_settings::kBackendTitleId, [] { return kFeb25Utc; }});
        client->SetTitleId(build_settings::kBackendTitleId);
    }
    void Login() {
        bool done = false;
        client->LoginWithCustomID(
            {"", "tap-1", true, true}, [&](const backend::LoginResult&) { done = true; },
            [&](const BackendError& e) { FAIL() << e.GenerateErrorReport(); });
        ASSERT_TRUE(PumpUntil([&] { return done; }));
    }
    // Calls GetTime and waits: its error, or none.
    std::optional<BackendError> TimeCall() {
        std::optional<BackendError> error;
        bool done = false;
        client->GetTime({}, [&](const backend::GetTimeResult&) { done = true; }, [&](const BackendError& e) {
            error = e;
            done = true;
        });
        EXPECT_TRUE(PumpUntil([&] { return done; }));
        return error;
    }

    enginetest::TempDir dir;
    std::unique_ptr<BackendClient> client;
};

TEST_F(Client, CompletionsRunOnTheMainThreadAtTheDrain) {
    const auto mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    bool done = false;
    client->LoginWithCustomID({"", "tap-1", true, true}, [&](const backend::LoginResult& r) {
        ranOn = std::this_thread::get_id();
        EXPECT_TRUE(r.NewlyCreated);
        done = true;
    }, nullptr);
    // Ample time for the worker to answer while nobody drains the queue. A callback run directly
    // on the worker would have set `done` by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(done);  // answered on the worker, waiting for the main thread
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    EXPECT_EQ(ranOn, mainThread);
    EXPECT_TRUE(client->IsClientLoggedIn());
}

TEST_F(Client, CallsWithoutALoginAreRefusedWithAReport) {
    auto error = TimeCall();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Error, ErrorCode::NotAuthenticated);
    EXPECT_EQ(error->GenerateErrorReport(), "/Client/GetTime: the call needs a session ticket; log in first");
    Login();
    EXPECT_FALSE(TimeCall());
    // Dropping the session has to put the client back in the refused state it had before the
    // login.
    client->ForgetSession();
    EXPECT_TRUE(TimeCall());
}

TEST_F(Client, ATestCanFailTheNextCallsOfAnOperation) {
    Login();
    // The count is used up by calls of that operation: two are refused, and the third passes.
    client->hooks().FailNext(Operation::GetTime, 2);
    EXPECT_EQ(TimeCall()->Error, ErrorCode::ServiceUnavailable);
    EXPECT_EQ(TimeCall()->ErrorName, "ServiceUnavailable");
    EXPECT_FALSE(TimeCall());  // the third one reaches the service
    // This failure stays armed for GetTitleData, and the GetTime call after it must not consume
    // it.
    client->hooks().FailNext(Operation::GetTitleData, 1);
    EXPECT_FALSE(TimeCall());  // other operations are not touched
}

TEST_F(Client, ADelayedOperationAnswersLaterWithoutHoldingUpTheOthers) {
    Login();
    // The delayed call is sent first, so finishing second shows that it did not block the one
    // behind it.
    client->hooks().Delay(Operation::GetTime, 0.3);
    std::vector<std::string> order;
    client->GetTime({}, [&](const backend::GetTimeResult&) { order.push_back("time"); }, nullptr);
    client->GetTitleData({{"OpenBanner"}}, [&](const backend::GetTitleDataResult&) { order.push_back("data"); },
                         nullptr);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(PumpUntil([&] { return order.size() == 2; }));
    // The clock starts after both calls were sent, so the bound is 250 ms and not the full 300.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    EXPECT_EQ(order, (std::vector<std::string>{"data", "time"}));
}

// A change whose answer is lost (the service did it) and is then sent again as it was keeps
// its request id: the service answers the retry with its first answer, and the item is used
// once. A new request after an answered one is a new change.
TEST_F(Client, ARetryAfterALostAnswerIsDoneOnce) {
    Login();
    std::string instance;
    auto uses = [&] {
        std::optional<int32_t> left;
        bool done = false;
        client->GetUserInventory({}, [&](const backend::GetUserInventoryResult& r) {
            for (const auto& item : r.Inventory)
                if (item.ItemId == "10000") {
                    instance = item.ItemInstanceId;
                    left = item.RemainingUses;
                }
            done = true;
        }, nullptr);
        EXPECT_TRUE(PumpUntil([&] { return done; }));
        return left;
    };
    auto consume = [&] {
        std::optional<BackendError> error;
        std::optional<int32_t> remaining;
        client->ConsumeItem({instance, 1}, [&](const backend::ConsumeItemResult& r) { remaining = r.RemainingUses; },
                            [&](const BackendError& e) { error = e; });
        EXPECT_TRUE(PumpUntil([&] { return error || remaining; }));
        return error ? std::optional<int32_t>() : remaining;
    };
    ASSERT_EQ(uses(), 2);
    client->hooks().LoseNextAnswers(Operation::ConsumeItem, 2);
    EXPECT_EQ(consume(), std::nullopt);  // done, but the answer never came
    EXPECT_EQ(consume(), std::nullopt);  // the retry's answer too
    EXPECT_EQ(uses(), 1);
    EXPECT_EQ(consume(), 1);  // the first answer, once more
    EXPECT_EQ(uses(), 1);
    EXPECT_EQ(consume(), 0);  // answered before: this one is a new change
    EXPECT_EQ(uses(), std::nullopt);
}

// Tests set the service's clock after the client has started: calls still on the worker then
// read the old clock or the new one, never half of it.
TEST_F(Client, TheServiceClockCanBeSetWhileCallsAreUnderWay) {
    Login();
    constexpr int64_t kSet = 1706731200000;  // 2024-01-31 20:00 UTC
    int answered = 0;
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 5; ++i)
            client->GetTime({}, [&](const backend::GetTimeResult&) { ++answered; }, nullptr);
        client->SetServiceClock([round] { return kSet + round; });
    }
    ASSERT_TRUE(PumpUntil([&] { return answered == 100; }));
    int64_t time = 0;
    client->GetTime({}, [&](const backend::GetTimeResult& r) { time = r.Time; }, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return time != 0; }));
    EXPECT_EQ(time, kSet + 19);
}

TEST_F(Client, SecretsNeverReachTheLogOrTheReports) {
    // Capturing starts before the login, so lines logged during the login are searched too.
    engine::Log::Capture log;
    std::string ticket;
    bool done = false;
    client->LoginWithCustomID({"", "tap-1", true, true}, [&](const backend::LoginResult& r) {
        ticket = r.SessionTicket;
        done = true;
    }, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    std::vector<std::string> reports;
    for (int i = 0; i < 3; ++i) {
        done = false;
        client->ConsumeItem({"NOPE", 1}, nullptr, [&](const BackendError& e) {
            reports.push_back(e.GenerateErrorReport() + e.ErrorMessage);
            done = true;
        });
        ASSERT_TRUE(PumpUntil([&] { return done; }));
    }
    // Makes sure there is a real ticket to look for. An empty one would be found in any text at
    // position 0 and make the checks below fail for the wrong reason.
    ASSERT_EQ(ticket.size(), 64u);
    for (const std::string& text : log.texts()) EXPECT_EQ(text.find(ticket), std::string::npos);
    for (const std::string& report : reports) EXPECT_EQ(report.find(ticket), std::string::npos);
}

TEST_F(Client, TheGameHearsOnceThatADamagedFileWasReplaced) {
    EXPECT_FALSE(client->TakeDamagedDatabaseNotice());
    client.reset();
    std::ofstream(dir.File(backend::Service::kFileName), std::ios::trunc) << "not a database";
    engine::Log::Capture quiet;
    client = std::make_unique<BackendClient>(
        backend::ServiceOptions{dir.path(), SeedDir(), build_settings::kBackendTitleId, [] { return kFeb25Utc; }});
    const auto notice = client->TakeDamagedDatabaseNotice();
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->find(".damaged-"), std::string::npos);
    EXPECT_FALSE(client->TakeDamagedDatabaseNotice());
    EXPECT_TRUE(client->ServiceReady());
}

// Sends one call through `send(onResult, onError)` and waits: its error, or none.
template <class Result, class Send>
std::optional<BackendError> Await(Send send) {
    std::optional<BackendError> error;
    bool done = false;
    send([&](const Result&) { done = true; }, [&](const BackendError& e) {
        error = e;
        done = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return done; }));
    return error;
}

class ClientOnADay : public Client {
protected:
    void SetUp() override { engine::MainThread::Drain(); }  // each test starts its own client
    void TearDown() override { client.reset(); }  // its clean close reads the clock below
    void Start() {
        client = std::make_unique<BackendClient>(
            backend::ServiceOptions{dir.path(), SeedDir(), build_settings::kBackendTitleId, [this] { return now; }});
        client->SetTitleId(build_settings::kBackendTitleId);
    }
    // Logs tap-1 in and returns its PlayFab id, or the call's error report.
    std::string LoginId(bool* newlyCreated = nullptr) {
        std::string id;
        auto error = Await<backend::LoginResult>([&](auto onResult, auto onError) {
            client->LoginWithCustomID(
                {"", "tap-1", true, true},
                [&, onResult](const backend::LoginResult& r) {
                    id = r.PlayFabId;
                    if (newlyCreated) *newlyCreated = r.NewlyCreated;
                    onResult(r);
                },
                onError);
        });
        return error ? error->GenerateErrorReport() : id;
    }
    std::optional<BackendError> InventoryCall() {
        return Await<backend::GetUserInventoryResult>(
            [&](auto onResult, auto onError) { client->GetUserInventory({}, onResult, onError); });
    }
    int64_t now = kFeb25Utc;
};

TEST_F(ClientOnADay, AFullDiskAtStartIsWaitedOutWithTheSameAccount) {
    Start();
    const std::string id = LoginId();
    client.reset();
    FailingVfs vfs;
    vfs.Set(FailingVfs::Fault::FullDisk);
    engine::Log::Capture quiet;
    Start();
    EXPECT_FALSE(client->ServiceReady());
    const std::string refused = LoginId();
    EXPECT_NE(refused.find("the service is not running"), std::string::npos) << refused;
    vfs.Set(FailingVfs::Fault::None);
    bool newlyCreated = true;
    EXPECT_EQ(LoginId(&newlyCreated), id);
    EXPECT_FALSE(newlyCreated);
    EXPECT_TRUE(client->ServiceReady());
    EXPECT_FALSE(client->TakeDamagedDatabaseNotice());
    client.reset();
}

// Damage that a statement meets is answered as a failure that may pass; the next call finds
// the last good copy in place, with the player still logged in, and the player is told.
TEST_F(ClientOnADay, DamageFoundInUseIsRepairedAtTheNextCall) {
    Start();
    LoginId();
    client.reset();  // a clean close: the day's copy
    BreakPage(dir.File(backend::Service::kFileName), "inventory");
    now += 3 * kHour;
    Start();
    ASSERT_EQ(LoginId().size(), 16u);
    engine::Log::Capture quiet;
    const auto first = InventoryCall();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Error, ErrorCode::ServiceUnavailable);
    const auto second = InventoryCall();  // the same session, on the copy
    EXPECT_FALSE(second) << second->GenerateErrorReport();
    const auto notice = client->TakeDamagedDatabaseNotice();
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->find("restored to its copy of 2024-02-25; what changed after that copy is lost"),
              std::string::npos)
        << *notice;
    EXPECT_NE(notice->find(".damaged-20240225-030000"), std::string::npos) << *notice;
}

TEST_F(Client, WithoutAServiceEveryCallAnswersUnavailable) {
    enginetest::TempDir data;
    // The seed folder does not exist, so no service can open. The client still has to answer
    // through the queue, with the reason for the failed opening in its error message.
    BackendClient none({data.path(), data.path() + "/no-seed-here", "5A7D1", {}});
    EXPECT_FALSE(none.ServiceReady());
    std::optional<BackendError> error;
    none.GetTitleData({}, nullptr, [&](const BackendError& e) { error = e; });
    ASSERT_TRUE(PumpUntil([&] { return error.has_value(); }));
    EXPECT_EQ(error->Error, ErrorCode::ServiceUnavailable);
    EXPECT_NE(error->ErrorMessage.find("title_data.json: cannot read the file"), std::string::npos);
}

}  // namespace
}  // namespace backendtest
