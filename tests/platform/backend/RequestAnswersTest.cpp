#include <gtest/gtest.h>

#include <functional>

#include "ServiceFixture.h"
#include "platform/backend/RecordJson.h"

namespace backendtest {
namespace {

using backend::AdActivity;
using backend::ErrorCode;

class RequestAnswers : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        ticket = Login("tap-1", &playFabId);
        for (const auto& item : Items(ticket)) instances[item.ItemId] = item.ItemInstanceId;
        // A second container, so that both ways of opening one have one to open.
        Maker([&](backend::Service& s, int64_t account) { s.inventory().Grant(account, "20001", 1, now); });
    }
    void Maker(const std::function<void(backend::Service&, int64_t)>& change) {
        backend::Database::Transaction tx(service->database());
        change(*service, service->accounts().FindByPlayFabId(playFabId)->id);
        service->database().ResetStatements();
        tx.Commit();
    }
    // What the player holds and has: items with their uses, the start count, the data version.
    std::string State() {
        std::string state;
        for (const auto& item : Items(ticket)) state += item.ItemId + "x" + std::to_string(*item.RemainingUses) + " ";
        const auto stats = service->GetPlayerStatistics(ticket, {{"count_play_times_start"}}).result->Statistics;
        state += "starts=" + std::to_string(stats.empty() ? 0 : stats[0].Value);
        state += " data=" + std::to_string(service->GetUserData(ticket, {}).result->DataVersion);
        state += " views=" + std::to_string(service->adPlacements().CountStartedViews("P10002"));
        return state;
    }
    std::string ticket, playFabId;
    std::map<std::string, std::string> instances;  // the starting items' instances, by item id
};

// Every request that changes something, sent twice under one id as a retry after a lost
// answer would send it: the second gets the first answer, and the player's state is as after
// the first. Without the id, the second would do it all again (or be refused for it).
TEST_F(RequestAnswers, ARepeatedIdGetsTheFirstAnswerAndChangesNothing) {
    using Answer = backend::Json;
    auto encode = [](const auto& outcome) {
        return outcome.ok() ? backend::ToJson(*outcome.result) : backend::ToJson(*outcome.error);
    };
    const auto items = service->GetAdPlacements(ticket, {"10002"}).result->AdPlacements.at(0);
    const struct {
        const char* what;
        std::function<void()> before;  // what the first call needs, sent without an id
        std::function<Answer(const std::string& id)> send;
    } cases[] = {
        {"a consumption", {},
         [&](const std::string& id) {
             return encode(service->ConsumeItem(ticket, {instances["10000"], 1, id}));
         }},
        {"a game's items and its daily try", {},
         [&](const std::string& id) {
             backend::ConsumeItemsRequest r{{{instances["10001"], 1}}, {{"PlayerData", "{\"left\":1}"}}, id};
             return encode(service->ConsumeItems(ticket, r));
         }},
        {"a container opened by its item", {},
         [&](const std::string& id) { return encode(service->UnlockContainerItem(ticket, {"20001", id})); }},
        {"a container opened by its instance", {},
         [&](const std::string& id) {
             return encode(service->UnlockContainerInstance(ticket, {instances["20001"], id}));
         }},
        {"a count", {},
         [&](const std::string& id) {
             return encode(service->UpdatePlayerStatistics(ticket, {{{"count_play_times_start", 1}}, id}));
         }},
        {"user data", {},
         [&](const std::string& id) { return encode(service->UpdateUserData(ticket, {{{"k", "v"}}, {}, id})); }},
        {"a view's start", {},
         [&](const std::string& id) {
             return encode(service->ReportAdActivity(ticket, {items.PlacementId, items.RewardId, AdActivity::Start, id}));
         }},
        {"a reward",
         [&] {
             for (AdActivity a : {AdActivity::Opened, AdActivity::Start, AdActivity::End})
                 service->ReportAdActivity(ticket, {items.PlacementId, items.RewardId, a});
         },
         [&](const std::string& id) {
             return encode(service->RewardAdActivity(ticket, {items.PlacementId, items.RewardId, id}));
         }},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string id = "retry-" + std::to_string(++n);
        if (c.before) c.before();
        const Answer first = c.send(id);
        ASSERT_FALSE(first.contains("errorCode")) << c.what << ": " << first.dump();
        const std::string after = State();
        now += 1000;
        EXPECT_EQ(c.send(id), first) << c.what;
        EXPECT_EQ(State(), after) << c.what;
    }
}

TEST_F(RequestAnswers, AnIdIsTheRequestsForADayAndMustBeWellFormed) {
    auto count = [&](const std::string& id) {
        return service->UpdatePlayerStatistics(ticket, {{{"count_play_times_start", 1}}, id});
    };
    auto starts = [&] { return service->GetPlayerStatistics(ticket, {{"count_play_times_start"}}).result->Statistics[0].Value; };
    ASSERT_TRUE(count("day-1").ok());
    // The same id for another request is refused, whatever it asks.
    auto other = service->UpdatePlayerStatistics(ticket, {{{"count_play_times_end", 1}}, std::string("day-1")});
    ASSERT_FALSE(other.ok());
    EXPECT_EQ(other.error->Error, ErrorCode::InvalidParams);
    EXPECT_NE(other.error->GenerateErrorReport().find("RequestId: day-1"), std::string::npos);
    // Another player's ids are its own.
    const std::string second = Login("tap-2");
    EXPECT_TRUE(service->UpdatePlayerStatistics(second, {{{"count_play_times_start", 1}}, std::string("day-1")}).ok());
    // A day later the id counts as a new one.
    now += 24 * kHour - 1;
    ASSERT_TRUE(count("day-1").ok());
    EXPECT_EQ(starts(), 1);
    now += 1;
    ticket = Login("tap-1");  // the session lasted a day too
    ASSERT_TRUE(count("day-1").ok());
    EXPECT_EQ(starts(), 2);
    for (const std::string& bad : {std::string(), std::string(65, 'a'), std::string("a b"), std::string("id\n")}) {
        auto refused = count(bad);
        ASSERT_FALSE(refused.ok()) << bad;
        EXPECT_EQ(refused.error->Error, ErrorCode::InvalidParams);
    }
    EXPECT_EQ(starts(), 2);
}

// The answers kept are bounded: an account keeps its last 256; older ids count as new again.
TEST_F(RequestAnswers, AnAccountKeepsItsLastAnswersOnly) {
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(service->UpdateUserData(ticket, {{{"k", std::to_string(i)}}, {}, "id-" + std::to_string(i)}).ok());
    backend::Statement& q = service->database().Prepare("SELECT COUNT(*) FROM request_answers");
    ASSERT_TRUE(q.Step());
    EXPECT_EQ(q.Int(0), 256);
    q.Reset();
    const int64_t version = service->GetUserData(ticket, {}).result->DataVersion;
    ASSERT_TRUE(service->UpdateUserData(ticket, {{{"k", "299"}}, {}, std::string("id-299")}).ok());
    EXPECT_EQ(service->GetUserData(ticket, {}).result->DataVersion, version);  // kept: answered again
    ASSERT_TRUE(service->UpdateUserData(ticket, {{{"k", "0"}}, {}, std::string("id-0")}).ok());
    EXPECT_EQ(service->GetUserData(ticket, {}).result->DataVersion, version + 1);  // forgotten: done anew
}

}  // namespace
}  // namespace backendtest
