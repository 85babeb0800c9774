#include <gtest/gtest.h>

#include "FailingVfs.h"
#include "ServiceFixture.h"

namespace backendtest {
namespace {

using backend::ErrorCode;

class Batch : public ServiceFixture {
protected:
    bool Submit(const std::string& ticket, std::vector<backend::StatisticUpdate> updates) {
        return service->UpdatePlayerStatistics(ticket, {std::move(updates)}).ok();
    }
    // "value@position" of each entry of the all-time board, as `s` reads it.
    static std::vector<std::string> Board(backend::Service& s, const std::string& ticket) {
        std::vector<std::string> rows;
        const auto board = s.GetLeaderboard(ticket, {"high_score_all_time", 0, 10});
        for (const auto& e : board.result->Leaderboard)
            rows.push_back(std::to_string(e.StatValue) + "@" + std::to_string(e.Position));
        return rows;
    }
};

TEST_F(Batch, EachChangeStandsOrFallsAloneAndNoneIsSeenBeforeTheCommit) {
    const std::string t0 = Login("tap-0"), t1 = Login("tap-1");
    ASSERT_TRUE(Submit(t1, {{"high_score_all_time", 100}}));
    std::string error;
    std::unique_ptr<backend::Service> reader = service->OpenReader(error);
    ASSERT_TRUE(reader) << error;
    // Another program on the file, with its own rank index of the board.
    auto other = backend::Service::Open(Options(), error);
    ASSERT_TRUE(other) << error;
    const std::string t1there =
        other->LoginWithCustomID({build_settings::kBackendTitleId, "tap-1", false, false}).result->SessionTicket;
    ASSERT_EQ(other->GetLeaderboardAroundPlayer(t1there, {"high_score_all_time", 1}).result->Leaderboard.at(0).Position, 0);

    ASSERT_TRUE(service->BeginChanges());
    // Refused halfway, after its first value was written: that value goes too.
    EXPECT_FALSE(Submit(t1, {{"high_score_all_time", 950}, {"no_such_statistic", 1}}));
    EXPECT_TRUE(Submit(t0, {{"high_score_all_time", 900}}));
    auto login = service->LoginWithCustomID({build_settings::kBackendTitleId, "tap-new", true, false});
    ASSERT_TRUE(login.ok());
    const std::string fresh = login.result->SessionTicket;
    EXPECT_TRUE(Submit(t1, {{"high_score_all_time", 800}}));
    // Nothing of the batch is seen yet: not by a reader, not the new session.
    EXPECT_EQ(Board(*reader, t0), std::vector<std::string>{"100@0"});
    EXPECT_EQ(service->GetTime(fresh, {}).error->Error, ErrorCode::NotAuthenticated);
    ASSERT_TRUE(service->CommitChanges(error)) << error;

    const std::vector<std::string> board{"900@0", "800@1"};
    EXPECT_EQ(Board(*service, t0), board);
    EXPECT_EQ(Board(*reader, t0), board);
    EXPECT_TRUE(service->GetTime(fresh, {}).ok());
    // The other program learns that the boards changed, and sees the same places.
    auto around = other->GetLeaderboardAroundPlayer(t1there, {"high_score_all_time", 1});
    ASSERT_TRUE(around.ok());
    EXPECT_EQ(around.result->Leaderboard.at(0).Position, 1);
    EXPECT_EQ(around.result->Leaderboard.at(0).StatValue, 800);
}

TEST_F(Batch, ABatchWhoseCommitFailsKeepsNothingAndTheNextOneWorks) {
    FailingVfs vfs;
    Reopen();  // on the failing file system
    const std::string t0 = Login("tap-0");
    ASSERT_TRUE(service->BeginChanges());
    EXPECT_TRUE(Submit(t0, {{"high_score_all_time", 900}}));
    auto login = service->LoginWithCustomID({build_settings::kBackendTitleId, "tap-new", true, false});
    ASSERT_TRUE(login.ok());
    vfs.Set(FailingVfs::Fault::FullDisk);
    std::string error;
    EXPECT_FALSE(service->CommitChanges(error));
    EXPECT_FALSE(error.empty());
    vfs.Set(FailingVfs::Fault::None);

    EXPECT_EQ(Board(*service, t0), std::vector<std::string>{});
    EXPECT_FALSE(service->accounts().FindByCustomId("tap-new"));
    EXPECT_EQ(service->GetTime(login.result->SessionTicket, {}).error->Error, ErrorCode::NotAuthenticated);
    ASSERT_TRUE(service->BeginChanges());
    EXPECT_TRUE(Submit(t0, {{"high_score_all_time", 700}}));
    ASSERT_TRUE(service->CommitChanges(error)) << error;
    EXPECT_EQ(Board(*service, t0), std::vector<std::string>{"700@0"});
}

}  // namespace
}  // namespace backendtest
