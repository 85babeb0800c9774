// Player statistics and the leaderboards over them. Each statistic combines a new value by
// its rule (best value, sum, last, lowest) and may start afresh every day at midnight of a
// chosen UTC offset; a period's number is its version. Leaderboards rank every account with
// a value of the current version: higher first, a tie going to whoever reached it first.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/Database.h"
#include "platform/backend/RankBoards.h"
#include "platform/backend/Records.h"
#include "platform/backend/SeedData.h"

namespace backend {

struct StatisticRow {
    int64_t id = 0;
    StatisticDef def;
};

// Changes reach the rank indexes only once committed (Committed), so a change that is rolled
// back leaves them as they were, and no reader sees a value the file does not hold.
class Statistics {
public:
    Statistics(Database& db, RankBoards& boards) : db_(db), boards_(boards) {}

    std::optional<StatisticRow> Find(const std::string& name);
    std::vector<StatisticRow> Definitions();
    // The version in force at `now`: 0 for a statistic that never resets, else the number of
    // the day (counted from 1970-01-01 at the statistic's UTC offset).
    static int64_t VersionAt(const StatisticDef& def, int64_t now);

    // Combines `value` into the player's statistic and returns the stored value. What a client
    // may send is checked before (ClientStatistics); a name the service lacks is refused.
    int32_t Update(int64_t account, const std::string& name, int32_t value, int64_t now);
    std::vector<StatisticValue> Get(int64_t account, const std::vector<std::string>& names, int64_t now);
    GetLeaderboardResult Top(const std::string& name, int32_t start, int32_t max, int64_t now);
    GetLeaderboardAroundPlayerResult Around(int64_t account, const std::string& name, int32_t max,
                                            int64_t now);
    // Values of the current version.
    int64_t CountValues(const StatisticRow& stat, int64_t now);
    // Builds the rank index of every high-score board in force at `now`, so that the first
    // leaderboard read of a run does not pay for it.
    void WarmBoards(int64_t now);
    // Drops the rank indexes; they are rebuilt when next needed.
    void ForgetRanks() { boards_.Forget(); }
    // The transaction of the changes since the last of these calls was committed, or rolled
    // back to where the changes stood at `mark` (a savepoint of a batch of changes).
    struct Mark {
        size_t changes = 0;
        bool changing = false;
    };
    Mark Marked() const { return {changes_.size(), changing_}; }
    void Committed();
    void RolledBackTo(const Mark& mark);

private:
    // The rank index of a statistic's version, rebuilt from the file when missing or when
    // the file's statistics changed under it (another process).
    std::shared_ptr<const RankIndex> Ranks(int64_t stat, int64_t version);
    std::string FileRevision();
    StatisticRow Require(const std::string& name);
    std::vector<PlayerLeaderboardEntry> ReadEntries(Statement& q, int32_t firstPosition, int step);
    Database& db_;
    RankBoards& boards_;
    // The transaction under way: the revision it started from and the one it wrote, and its
    // changes to the rank order, in the order made.
    bool changing_ = false;
    std::string fromRevision_, toRevision_;
    std::vector<RankBoards::Change> changes_;
};

}  // namespace backend
