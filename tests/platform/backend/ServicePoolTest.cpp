#include "platform/backend/ServicePool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "DatabaseBytes.h"
#include "ServiceFixture.h"
#include "platform/engine/Log.h"

namespace backendtest {
namespace {

using backend::Operation;

constexpr int kPlayers = 8;
constexpr int kRounds = 40;
constexpr int32_t kStock = 1000;  // uses of item 10000 each player holds at the start

// Runs one operation through the pool and hands back its outcome.
template <class Body>
auto Call(backend::ServicePool& pool, Operation op, Body body) {
    decltype(body(std::declval<backend::Service&>())) outcome;
    pool.With(op, [&](backend::Service* service) {
        if (service) outcome = body(*service);
    });
    return outcome;
}

class ServicePool : public ::testing::Test {
protected:
    // Players p0..p7, each holding kStock uses of item 10000, on a file no pool has opened yet.
    void SetUp() override {
        engine::Log::SetQuiet(true);
        std::string error;
        auto maker = backend::Service::Open(Options(), error);
        ASSERT_TRUE(maker) << error;
        for (int p = 0; p < kPlayers; ++p) {
            const std::string id = "pool-" + std::to_string(p);
            maker->LoginWithCustomID({build_settings::kBackendTitleId, id, true, false});
            backend::Database::Transaction tx(maker->database());
            maker->inventory().Grant(maker->accounts().FindByCustomId(id)->id, "10000", kStock - 2, now);
            maker->database().ResetStatements();
            tx.Commit();
        }
        backend::Service::Close(std::move(maker));
        pool = std::make_unique<backend::ServicePool>(Options(), 3);
        ASSERT_TRUE(pool->Ready()) << pool->Error();
    }
    void TearDown() override { engine::Log::SetQuiet(false); }
    backend::ServiceOptions Options() {
        return {dir.path(), SeedDir(), build_settings::kBackendTitleId, [this] { return now; }};
    }
    template <class Body>
    auto Call(Operation op, Body body) {
        return backendtest::Call(*pool, op, body);
    }

    enginetest::TempDir dir;
    const int64_t now = kFeb25Utc;  // never changes: ties go to the account made first
    std::unique_ptr<backend::ServicePool> pool;
};

// What one player does in a round, with what each answer must show of its own changes: a
// change is read back on a reader at once, whatever the other players are doing.
struct Player {
    Player(backend::ServicePool& p, int n) : pool(p), number(n) {}
    template <class Body>
    auto Call(Operation op, Body body) {
        return backendtest::Call(pool, op, body);
    }

    backend::ServicePool& pool;
    int number;
    std::string ticket, instance;
    int32_t best = 0, uses = kStock;
    std::vector<std::string> faults;

    void Fault(const std::string& what) { faults.push_back(what + " (player " + std::to_string(number) + ")"); }

    void Play() {
        auto login = Call(Operation::LoginWithCustomID, [&](backend::Service& s) {
            return s.LoginWithCustomID({build_settings::kBackendTitleId, "pool-" + std::to_string(number), false, false});
        });
        if (!login.ok()) return Fault("login failed");
        ticket = login.result->SessionTicket;
        auto items = Call(Operation::GetUserInventory, [&](backend::Service& s) { return s.GetUserInventory(ticket, {}); });
        for (const auto& item : items.result->Inventory)
            if (item.ItemId == "10000") instance = item.ItemInstanceId;
        for (int round = 1; round <= kRounds && faults.empty(); ++round) Round(round);
    }

    void Round(int round) {
        best = round * 100 + number;  // every value on the board differs
        auto submit = Call(Operation::UpdatePlayerStatistics, [&](backend::Service& s) {
            return s.UpdatePlayerStatistics(ticket, {{{"high_score_all_time", best}}});
        });
        if (!submit.ok()) return Fault("a score was refused");
        CheckAround();
        CheckTop();
        auto consumed = Call(Operation::ConsumeItem, [&](backend::Service& s) { return s.ConsumeItem(ticket, {instance, 1}); });
        if (!consumed.ok() || consumed.result->RemainingUses != --uses) return Fault("a use was not consumed once");
        auto items = Call(Operation::GetUserInventory, [&](backend::Service& s) { return s.GetUserInventory(ticket, {}); });
        const auto& list = items.result->Inventory;
        const auto held = std::find_if(list.begin(), list.end(), [&](const auto& i) { return i.ItemId == "10000"; });
        if (held == list.end() || held->RemainingUses != uses) Fault("the inventory missed a consumption");
        const std::string record = "round " + std::to_string(round);
        Call(Operation::UpdateUserData, [&](backend::Service& s) { return s.UpdateUserData(ticket, {{{"PlayerData", record}}, {}}); });
        auto data = Call(Operation::GetUserData, [&](backend::Service& s) { return s.GetUserData(ticket, {{"PlayerData"}}); });
        if (!data.ok() || data.result->Data["PlayerData"].Value != record) Fault("user data was not read back");
        // The remaining reads must simply answer.
        const bool answered =
            Call(Operation::GetTitleData, [&](backend::Service& s) { return s.GetTitleData(ticket, {}); }).ok() &&
            Call(Operation::GetTime, [&](backend::Service& s) { return s.GetTime(ticket, {}); }).ok() &&
            Call(Operation::GetPlayerStatistics, [&](backend::Service& s) { return s.GetPlayerStatistics(ticket, {}); }).ok() &&
            Call(Operation::GetAdPlacements, [&](backend::Service& s) { return s.GetAdPlacements(ticket, {"10002"}); }).ok();
        if (!answered) Fault("a read was not answered");
    }

    // The player stands at its own best, among entries in order.
    void CheckAround() {
        auto around = Call(Operation::GetLeaderboardAroundPlayer, [&](backend::Service& s) {
            return s.GetLeaderboardAroundPlayer(ticket, {"high_score_all_time", 5});
        });
        if (!around.ok()) return Fault("the board around the player was refused");
        const auto& rows = around.result->Leaderboard;
        const bool mine = std::any_of(rows.begin(), rows.end(), [&](const auto& e) { return e.StatValue == best; });
        if (!mine || !InOrder(rows)) Fault("the board around the player is wrong");
    }

    void CheckTop() {
        auto top = Call(Operation::GetLeaderboard, [&](backend::Service& s) {
            return s.GetLeaderboard(ticket, {"high_score_all_time", 0, 100});
        });
        if (!top.ok() || !InOrder(top.result->Leaderboard) || top.result->Leaderboard.front().Position != 0)
            Fault("the top of the board is wrong");
    }

    static bool InOrder(const std::vector<backend::PlayerLeaderboardEntry>& rows) {
        for (size_t i = 1; i < rows.size(); ++i)
            if (rows[i].Position != rows[i - 1].Position + 1 || rows[i].StatValue >= rows[i - 1].StatValue) return false;
        return !rows.empty();
    }
};

TEST_F(ServicePool, ManyPlayersAtOnceSeeTheirOwnChangesAndOneConsistentBoard) {
    std::vector<Player> players;
    for (int p = 0; p < kPlayers; ++p) players.emplace_back(*pool, p);
    std::vector<std::thread> threads;
    for (Player& player : players) threads.emplace_back([&player] { player.Play(); });
    for (std::thread& t : threads) t.join();
    for (const Player& player : players) EXPECT_EQ(player.faults, std::vector<std::string>{});

    // At rest, the board is every player's last best, best first, each once, and every
    // player's position agrees with it.
    auto top = Call(Operation::GetLeaderboard, [&](backend::Service& s) {
        return s.GetLeaderboard(players[0].ticket, {"high_score_all_time", 0, 100});
    });
    ASSERT_TRUE(top.ok());
    std::vector<int32_t> values, expected;
    for (const auto& e : top.result->Leaderboard) values.push_back(e.StatValue);
    for (const Player& player : players) expected.push_back(player.best);
    std::sort(expected.rbegin(), expected.rend());
    EXPECT_EQ(values, expected);
    for (const Player& player : players) {
        auto around = Call(Operation::GetLeaderboardAroundPlayer, [&](backend::Service& s) {
            return s.GetLeaderboardAroundPlayer(player.ticket, {"high_score_all_time", 1});
        });
        ASSERT_TRUE(around.ok());
        const auto at = std::find(expected.begin(), expected.end(), player.best) - expected.begin();
        EXPECT_EQ(around.result->Leaderboard.at(0).Position, at);
        EXPECT_EQ(player.uses, kStock - kRounds);
    }
}

TEST_F(ServicePool, ARoutedOperationEndsOnAServiceThatMayAnswerIt) {
    struct Case {
        Operation op;
        bool changes;
    } cases[] = {
        {Operation::LoginWithCustomID, true},   {Operation::UpdatePlayerStatistics, true},
        {Operation::ConsumeItems, true},        {Operation::RewardAdActivity, true},
        {Operation::WritePlayerEvent, true},    {Operation::GetLeaderboardAroundPlayer, false},
        {Operation::GetUserInventory, false},   {Operation::GetTime, false},
    };
    for (const Case& c : cases) EXPECT_EQ(backend::ServicePool::Changes(c.op), c.changes) << OperationName(c.op);
    // A reader refuses a change sent to it by mistake, and the file keeps nothing of it.
    std::string ticket;
    pool->With(Operation::LoginWithCustomID, [&](backend::Service* s) {
        ticket = s->LoginWithCustomID({build_settings::kBackendTitleId, "pool-0", false, false}).result->SessionTicket;
    });
    auto wrong = Call(Operation::GetTime, [&](backend::Service& s) {
        return s.UpdatePlayerStatistics(ticket, {{{"high_score_all_time", 5}}});
    });
    ASSERT_FALSE(wrong.ok());
    EXPECT_EQ(wrong.error->Error, backend::ErrorCode::InternalError);
}

TEST_F(ServicePool, AFileFoundDamagedIsReplacedBeforeTheNextCall) {
    pool.reset();
    const std::string file = dir.path() + "/" + backend::Service::kFileName;
    pool = std::make_unique<backend::ServicePool>(Options(), 2);
    ASSERT_TRUE(pool->Ready());
    std::string ticket;
    pool->With(Operation::LoginWithCustomID, [&](backend::Service* s) {
        ticket = s->LoginWithCustomID({build_settings::kBackendTitleId, "pool-0", false, false}).result->SessionTicket;
    });
    {
        // The disk spoils the inventory's pages under the running service.
        Connection c(file);
        c.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    std::string bytes = ReadBytes(file);
    const size_t page = static_cast<size_t>(Connection(file).Int("PRAGMA page_size"));
    const int64_t root = Connection(file).Int("SELECT rootpage FROM sqlite_schema WHERE name = 'inventory'");
    bytes.replace(static_cast<size_t>(root - 1) * page, 8, std::string(8, '\xFF'));
    WriteBytes(file, bytes);
    auto damaged = Call(Operation::GetUserInventory, [&](backend::Service& s) { return s.GetUserInventory(ticket, {}); });
    ASSERT_FALSE(damaged.ok());
    EXPECT_EQ(damaged.error->Error, backend::ErrorCode::ServiceUnavailable);
    EXPECT_FALSE(pool->Ready());
    // The next call finds a fresh file in its place; the damaged one is kept aside.
    auto login = Call(Operation::LoginWithCustomID, [&](backend::Service& s) {
        return s.LoginWithCustomID({build_settings::kBackendTitleId, "pool-new", true, false});
    });
    ASSERT_TRUE(login.ok()) << login.error->GenerateErrorReport();
    EXPECT_TRUE(pool->Ready());
    auto items = Call(Operation::GetUserInventory, [&](backend::Service& s) {
        return s.GetUserInventory(login.result->SessionTicket, {});
    });
    EXPECT_TRUE(items.ok());
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        kept = kept || entry.path().filename().string().find(".damaged-") != std::string::npos;
    EXPECT_TRUE(kept);
}

}  // namespace
}  // namespace backendtest
