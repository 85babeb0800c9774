#include <gtest/gtest.h>

#include <sstream>

#include "ServiceFixture.h"

namespace backendtest {
namespace {

using backend::ErrorCode;

class Statistics : public ServiceFixture {
protected:
    // A failed assertion here leaves only this helper, and the calling test goes on.
    void Submit(const std::string& ticket, const std::string& name, int32_t value) {
        auto outcome = service->UpdatePlayerStatistics(ticket, {{{name, value}}});
        ASSERT_TRUE(outcome.ok()) << outcome.error->GenerateErrorReport();
    }
    // Returns nothing when the statistic is missing from the answer, so a test can tell "no value"
    // from a value of 0.
    std::optional<int32_t> Value(const std::string& ticket, const std::string& name) {
        auto outcome = service->GetPlayerStatistics(ticket, {{name}});
        EXPECT_TRUE(outcome.ok());
        if (outcome.result->Statistics.empty()) return std::nullopt;
        return outcome.result->Statistics[0].Value;
    }
    // "PlayFabId@Position=StatValue" of each entry.
    template <class Result>
    std::vector<std::string> Rows(const Result& result) {
        // The random-looking account ids are replaced by the short names from Players. An id that
        // is not in the map prints as an empty name, so the row reads like "@2=500" and the
        // comparison fails.
        std::vector<std::string> rows;
        for (const auto& e : result.Leaderboard) {
            std::ostringstream row;
            row << names[e.PlayFabId] << "@" << e.Position << "=" << e.StatValue;
            rows.push_back(row.str());
        }
        return rows;
    }
    // Players p0..p(n-1) with the given all-time scores; their tickets in `tickets`.
    void Players(const std::vector<int32_t>& scores) {
        // A negative score creates the account but submits nothing. Numbering starts at p0 on each
        // call while `tickets` keeps growing, so a test may call this once if tickets[i] is to
        // belong to player i.
        for (size_t i = 0; i < scores.size(); ++i) {
            std::string id;
            const std::string n = std::to_string(i);
            tickets.push_back(Login("tap-" + n, &id));
            names[id] = "p" + n;
            now += 1;  // later submissions of an equal score rank lower
            if (scores[i] >= 0) Submit(tickets.back(), "high_score_all_time", scores[i]);
        }
    }
    std::vector<std::string> tickets;
    std::map<std::string, std::string> names;
};

TEST_F(Statistics, EachStatisticCombinesByItsRule) {
    const std::string t = Login("tap-1");
    struct Case {
        const char* name;
        std::vector<int32_t> submitted;
        int32_t kept;
    } cases[] = {
        {"high_score_all_time", {500, 900, 300}, 900},
        {"high_score_zen_mode", {40, 10}, 40},
        {"high_score_daily", {7, 3, 8}, 8},
        {"count_play_times_start", {1, 1, 1}, 3},
        {"count_play_duration", {125, 60, 0}, 185},
        {"count_ad_times", {1, 1}, 2},
    };
    for (const Case& c : cases) {
        for (int32_t v : c.submitted) Submit(t, c.name, v);
        EXPECT_EQ(Value(t, c.name), c.kept) << c.name;
    }
    EXPECT_EQ(Value(t, "count_ad_new_gift_times"), std::nullopt);  // never sent: left out
    EXPECT_EQ(service->UpdatePlayerStatistics(t, {}).error->Error, ErrorCode::InvalidParams);
}

// A client sends what the game sends: a score from 0 up to its mode's cap, and a count's
// increment of 1 (a game's play time, in seconds up to a day). The ad counters are the
// service's own, and a name it lacks is refused, never defined.
TEST_F(Statistics, AClientCanSendOnlyWhatTheGameSends) {
    const std::string t = Login("tap-1");
    const size_t definitions = service->statistics().Definitions().size();
    struct Case {
        const char* name;
        int32_t value;
        ErrorCode error;
    } cases[] = {
        {"count_ad_unlock_zen_times", 3, ErrorCode::StatisticNotWritable},  // Zen unlocked without a video
        {"count_ad_new_gift_times", 1, ErrorCode::StatisticNotWritable},
        {"high_score_all_time", INT32_MAX, ErrorCode::InvalidParams},  // the top of every board
        {"high_score_all_time", 1'000'000'001, ErrorCode::InvalidParams},
        {"high_score_all_time", -5, ErrorCode::InvalidParams},
        {"high_score_daily", INT32_MAX, ErrorCode::InvalidParams},
        {"high_score_zen_mode", 100'000'001, ErrorCode::InvalidParams},
        {"count_play_times_start", 2, ErrorCode::InvalidParams},
        {"count_play_times_end", 0, ErrorCode::InvalidParams},
        {"count_ad_times", -1000, ErrorCode::InvalidParams},  // a count taken back
        {"count_ad_finish_times", INT32_MAX, ErrorCode::InvalidParams},
        {"count_play_duration", 86'401, ErrorCode::InvalidParams},
        {"made_up_by_the_client", 5, ErrorCode::StatisticNotFound},
        {"bad name!", 1, ErrorCode::StatisticNotFound},
    };
    for (const Case& c : cases) {
        auto outcome = service->UpdatePlayerStatistics(t, {{{c.name, c.value}}});
        ASSERT_FALSE(outcome.ok()) << c.name << " " << c.value;
        EXPECT_EQ(outcome.error->Error, c.error) << c.name << " " << c.value;
        EXPECT_NE(outcome.error->GenerateErrorReport().find(c.name), std::string::npos) << c.name;
        EXPECT_EQ(Value(t, c.name), std::nullopt) << c.name;
    }
    // A refused value refuses its whole request; a client naming new statistics defines none.
    EXPECT_FALSE(service->UpdatePlayerStatistics(t, {{{"high_score_all_time", 500}, {"count_ad_times", 7}}}).ok());
    EXPECT_EQ(Value(t, "high_score_all_time"), std::nullopt);
    for (int i = 0; i < 100; ++i) service->UpdatePlayerStatistics(t, {{{"stat_" + std::to_string(i), 1}}});
    EXPECT_EQ(service->statistics().Definitions().size(), definitions);
    EXPECT_TRUE(service->GetLeaderboard(t, {"high_score_all_time", 0, 10}).result->Leaderboard.empty());
    // The caps themselves are scores a game may send.
    Submit(t, "high_score_all_time", 1'000'000'000);
    Submit(t, "high_score_zen_mode", 100'000'000);
    Submit(t, "high_score_daily", 0);
}

TEST_F(Statistics, TheDailyHighScoreStartsAfreshAtMidnightInUtcPlus8) {
    const std::string t = Login("tap-1");
    // kFeb25Utc is 08:00 in UTC+8, and 15 hours 59 minutes later it is 23:59 there.
    now = kFeb25Utc + 15 * kHour + 59 * 60'000;  // 23:59 on 25 February in UTC+8
    Submit(t, "high_score_daily", 4000);
    Submit(t, "high_score_all_time", 4000);
    EXPECT_EQ(service->GetLeaderboard(t, {"high_score_daily", 0, 10}).result->Leaderboard.size(), 1u);
    now += 60'000;  // 00:00 on 26 February in UTC+8, still the 25th in UTC
    // Nothing was submitted in between: moving the clock past midnight is enough to hide
    // yesterday's value, while the all-time score stays.
    EXPECT_EQ(Value(t, "high_score_daily"), std::nullopt);
    EXPECT_EQ(Value(t, "high_score_all_time"), 4000);
    auto board = service->GetLeaderboard(t, {"high_score_daily", 0, 10});
    EXPECT_TRUE(board.result->Leaderboard.empty());
    Submit(t, "high_score_daily", 100);  // lower than yesterday's best, and kept
    EXPECT_EQ(Value(t, "high_score_daily"), 100);
    auto stats = service->GetPlayerStatistics(t, {{"high_score_daily"}});
    // The version is the number of the day counted in UTC+8. It is now 16:00 UTC, and 8 hours more
    // give exactly kFeb25Utc + 24 h, day 19779, where a count in UTC would still give 19778.
    EXPECT_EQ(stats.result->Statistics[0].Version, (kFeb25Utc + 24 * kHour) / (24 * kHour));
}

TEST_F(Statistics, LeaderboardsRankEveryAccountWithPositions) {
    // Two players share 900 to test the tie, and -1 leaves p4 without a score.
    Players({300, 900, 500, 900, -1, 100});
    auto top = service->GetLeaderboard(tickets[0], {"high_score_all_time", 0, 100});
    ASSERT_TRUE(top.ok());
    // p1 reached 900 before p3; p4 has no score and is not on the board.
    EXPECT_EQ(Rows(*top.result), (std::vector<std::string>{"p1@0=900", "p3@1=900", "p2@2=500", "p0@3=300", "p5@4=100"}));
    // Starts at position 2 and takes two rows. The positions stay those of the full board and do
    // not restart at 0 for the page.
    auto page = service->GetLeaderboard(tickets[0], {"high_score_all_time", 2, 2});
    EXPECT_EQ(Rows(*page.result), (std::vector<std::string>{"p2@2=500", "p0@3=300"}));
    // Submitting a lower score changes nothing; a higher one moves the player.
    Submit(tickets[5], "high_score_all_time", 50);
    // p0 goes from position 3 to 0, and the two players with 900 each move down by one but keep
    // their order.
    Submit(tickets[0], "high_score_all_time", 1000);
    auto again = service->GetLeaderboard(tickets[0], {"high_score_all_time", 0, 3});
    EXPECT_EQ(Rows(*again.result), (std::vector<std::string>{"p0@0=1000", "p1@1=900", "p3@2=900"}));
    EXPECT_EQ(service->GetLeaderboard(tickets[0], {"no_such_board", 0, 10}).error->Error, ErrorCode::StatisticNotFound);
    // A request for 100 rows was answered above, and 101 is refused rather than cut to 100.
    EXPECT_EQ(service->GetLeaderboard(tickets[0], {"high_score_all_time", 0, 101}).error->Error, ErrorCode::InvalidParams);
}

TEST_F(Statistics, AroundThePlayerIsCentredWhereTheBoardAllows) {
    std::vector<int32_t> scores;
    // Falling scores in steps of 10 make player i stand at position i with 1000 - 10 * i, so
    // expected rows can be worked out directly.
    for (int i = 0; i < 20; ++i) scores.push_back(1000 - i * 10);  // p0 best ... p19 last
    scores.push_back(-1);                                            // p20 has no score
    Players(scores);
    struct Case {
        size_t player;
        std::optional<int32_t> size;
        std::vector<std::string> rows;
    } cases[] = {
        {10, std::nullopt, {"p5@5=950", "p6@6=940", "p7@7=930", "p8@8=920", "p9@9=910", "p10@10=900",
                            "p11@11=890", "p12@12=880", "p13@13=870", "p14@14=860", "p15@15=850"}},
        {1, 3, {"p0@0=1000", "p1@1=990", "p2@2=980"}},
        {0, 3, {"p0@0=1000", "p1@1=990", "p2@2=980"}},
        {19, 3, {"p17@17=830", "p18@18=820", "p19@19=810"}},
        {20, 3, {"p18@18=820", "p19@19=810", "p20@20=0"}},  // without a score: last, with 0
        {7, 1, {"p7@7=930"}},
    };
    // Without a size the window has 11 rows, five on each side: player 10 gets positions 5 to 15.
    // At an edge the window slides instead of shrinking, so with size 3 player 0 gets 0 to 2 and
    // player 19 gets 17 to 19. Player 20 is placed after the 20 ranked ones, at position 20.
    for (const Case& c : cases) {
        auto outcome = service->GetLeaderboardAroundPlayer(tickets[c.player], {"high_score_all_time", c.size});
        ASSERT_TRUE(outcome.ok()) << outcome.error->GenerateErrorReport();
        EXPECT_EQ(Rows(*outcome.result), c.rows) << "player " << c.player;
    }
}

TEST_F(Statistics, PositionsFollowNewScoresRollbacksAndOtherWriters) {
    Players({300, 200, 100});
    // A size of 1 returns just the player's own row, which makes this a lookup of one position.
    auto around = [&](size_t player) {
        auto outcome = service->GetLeaderboardAroundPlayer(tickets[player], {"high_score_all_time", 1});
        EXPECT_TRUE(outcome.ok());
        return Rows(*outcome.result);
    };
    EXPECT_EQ(around(2), (std::vector<std::string>{"p2@2=100"}));
    // 250 falls between 300 and 200, so p2 rises to position 1 and p1, who submitted nothing,
    // drops to 2.
    Submit(tickets[2], "high_score_all_time", 250);
    EXPECT_EQ(around(2), (std::vector<std::string>{"p2@1=250"}));
    EXPECT_EQ(around(1), (std::vector<std::string>{"p1@2=200"}));
    // A request refused halfway leaves nothing behind, in the file or in the positions.
    EXPECT_FALSE(service->UpdatePlayerStatistics(tickets[1], {{{"high_score_all_time", 900}, {"bad name!", 1}}}).ok());
    // The valid 900 came before the bad name and would have put p1 first. The unchanged row shows
    // that it was undone as well.
    EXPECT_EQ(around(1), (std::vector<std::string>{"p1@2=200"}));
    // Another service on the same file (another process) moves a player.
    std::string error;
    auto other = backend::Service::Open(Options(), error);
    ASSERT_TRUE(other);
    // Sessions belong to one running service, so the tickets from Players do not work here. The
    // accounts are in the shared file, so these logins need not create any.
    const std::string t0 = other->LoginWithCustomID({build_settings::kBackendTitleId, "tap-0", false, false})
                               .result->SessionTicket;
    ASSERT_TRUE(other->UpdatePlayerStatistics(t0, {{{"high_score_all_time", 50}}}).ok());  // kept: 300 is better
    // A write to a different statistic must not disturb the all-time positions.
    ASSERT_TRUE(other->UpdatePlayerStatistics(t0, {{{"count_play_times_end", 1}}}).ok());
    const std::string t1 = other->LoginWithCustomID({build_settings::kBackendTitleId, "tap-1", false, false})
                               .result->SessionTicket;
    ASSERT_TRUE(other->UpdatePlayerStatistics(t1, {{{"high_score_all_time", 1000}}}).ok());
    // The first service did not make this change itself, so positions it remembered from before
    // would still show p1 at 2 with 200.
    EXPECT_EQ(around(1), (std::vector<std::string>{"p1@0=1000"}));
    EXPECT_EQ(around(0), (std::vector<std::string>{"p0@1=300"}));
}

TEST_F(Statistics, PagesFurtherDownStartAtTheirPosition) {
    Players({300, 900, 500, 900, -1, 100});
    struct Case {
        int32_t start, max;
        std::vector<std::string> rows;
    } cases[] = {
        {1, 2, {"p3@1=900", "p2@2=500"}},
        {4, 10, {"p5@4=100"}},
        {5, 10, {}},  // past the last entry
        {INT32_MAX, 1, {}},
    };
    for (const Case& c : cases) {
        auto page = service->GetLeaderboard(tickets[0], {"high_score_all_time", c.start, c.max});
        ASSERT_TRUE(page.ok()) << page.error->GenerateErrorReport();
        EXPECT_EQ(Rows(*page.result), c.rows) << "from " << c.start;
    }
    // One request that raises a score twice leaves one entry, at the better place.
    ASSERT_TRUE(service->UpdatePlayerStatistics(tickets[5], {{{"high_score_all_time", 400}, {"high_score_all_time", 950}}})
                    .ok());
    auto page = service->GetLeaderboard(tickets[0], {"high_score_all_time", 1, 3});
    EXPECT_EQ(Rows(*page.result), (std::vector<std::string>{"p1@1=900", "p3@2=900", "p2@3=500"}));
    auto around = service->GetLeaderboardAroundPlayer(tickets[5], {"high_score_all_time", 1});
    EXPECT_EQ(Rows(*around.result), (std::vector<std::string>{"p5@0=950"}));
    auto last = service->GetLeaderboardAroundPlayer(tickets[0], {"high_score_all_time", 1});
    EXPECT_EQ(Rows(*last.result), (std::vector<std::string>{"p0@4=300"}));
}

}  // namespace
}  // namespace backendtest
