/*
 * Stores one value per player and statistic in SQLite and answers leaderboard reads from those
 * rows, with in-memory rank indexes supplying positions. Update combines and writes a value and
 * notes the change; Committed hands the noted changes to the indexes, while RolledBackTo discards
 * those made after a mark. Whoever runs the transaction must therefore report its outcome through
 * one of these two. Reads consider only rows of the version in force at the given time, so values
 * from an earlier day drop out without being deleted. Table queries and indexes share one order:
 * order_key, updated_ms, account.
 */
#include "platform/backend/Statistics.h"

#include <algorithm>
#include <limits>

#include "platform/backend/RandomId.h"
#include "platform/backend/Refusal.h"

namespace backend {

namespace {

constexpr int64_t kDayMs = 86'400'000, kHourMs = 3'600'000;

// Rounds toward negative infinity where C++ division rounds toward zero: for a = -1 and b =
// 86,400,000 the quotient is 0, the remainder is not zero and the signs differ, so the result is
// -1. Times before 1970 thus fall in the right day.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

bool IsValidName(const std::string& name) {
    if (name.empty() || name.size() > 50) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    });
}

// The first value of a period is taken as it is. Sums are added in 64 bits and then clamped, so
// 2,147,483,000 + 1,000 stays at 2,147,483,647 instead of overflowing.
int32_t Combine(const std::string& aggregation, std::optional<int32_t> old, int32_t value) {
    if (!old) return value;
    if (aggregation == "max") return std::max(*old, value);
    if (aggregation == "min") return std::min(*old, value);
    if (aggregation == "sum") return Saturate(static_cast<int64_t>(*old) + value);
    return value;  // "last"
}

// The player's row of a statistic: version, value, updated_ms.
struct OwnRow {
    int64_t version = 0;
    int32_t value = 0;
    int64_t updated = 0;
};

// Returns the stored row whatever its version, so callers must compare the version before treating
// the value as current.
std::optional<OwnRow> ReadOwn(Database& db, int64_t stat, int64_t account) {
    Statement& q = db.Prepare("SELECT version, value, updated_ms FROM player_statistics WHERE stat = ? AND account = ?")
                       .BindAll(stat, account);
    if (!q.Step()) return std::nullopt;
    return OwnRow{q.Int(0), static_cast<int32_t>(q.Int(1)), q.Int(2)};
}

// ReadEntries reads these columns by position, so their order must match it. The trailing space
// separates the text from the WHERE clause appended to it.
constexpr const char* kEntryColumns =
    "SELECT a.playfab_id, a.display_name, s.value FROM player_statistics s JOIN accounts a ON a.id = s.account ";

}  // namespace

std::optional<StatisticRow> Statistics::Find(const std::string& name) {
    Statement& q = db_.Prepare("SELECT id, name, aggregation, reset, reset_offset_hours FROM statistics WHERE name = ?")
                       .BindAll(name);
    if (!q.Step()) return std::nullopt;
    return StatisticRow{q.Int(0), {q.Text(1), q.Text(2), q.Text(3), static_cast<int>(q.Int(4))}};
}

std::vector<StatisticRow> Statistics::Definitions() {
    std::vector<StatisticRow> rows;
    Statement& q = db_.Prepare("SELECT id, name, aggregation, reset, reset_offset_hours FROM statistics ORDER BY id");
    while (q.Step()) rows.push_back({q.Int(0), {q.Text(1), q.Text(2), q.Text(3), static_cast<int>(q.Int(4))}});
    return rows;
}

StatisticRow Statistics::Require(const std::string& name) {
    auto stat = Find(name);
    if (!stat) throw Refusal(ErrorCode::StatisticNotFound, "the service has no statistic named " + name);
    return *stat;
}

int64_t Statistics::VersionAt(const StatisticDef& def, int64_t now) {
    if (def.reset != "daily") return 0;
    // With an offset of 2 hours, 22:00 UTC on the first day is 79,200,000 ms; adding 7,200,000
    // gives 86,400,000, which is day 1, so the new period begins at local midnight.
    return FloorDiv(now + def.resetUtcOffsetHours * kHourMs, kDayMs);
}

int32_t Statistics::Update(int64_t account, const std::string& name, int32_t value, int64_t now) {
    if (!IsValidName(name))
        throw Refusal(ErrorCode::InvalidParams, "a statistic name has 1 to 50 letters, digits, '_', '-' or '.'")
            .Detail("StatisticName", name.substr(0, 50));
    // Statistics are defined by the seed files only, never by a value sent for a new name.
    const StatisticRow stat = Require(name);
    const int64_t version = VersionAt(stat.def, now);
    const std::optional<OwnRow> own = ReadOwn(db_, stat.id, account);
    std::optional<int32_t> old;
    // A value from another version is not combined, which is how a daily statistic starts afresh
    // without a job that clears it.
    if (own && own->version == version) old = own->value;
    const int32_t combined = Combine(stat.def.aggregation, old, value);
    // With "max", 50 stored and 40 sent, nothing is written, so the row keeps its time and its
    // place among ties. "last" goes on even with an equal value, which renews the time.
    if (old && *old == combined && stat.def.aggregation != "last") return combined;  // no change
    // A new revision, once per transaction, tells other holders of rank indexes that theirs
    // are stale; ours follow at the commit.
    if (!changing_) {
        // The old revision has to be read before the insert below replaces it, since Committed
        // passes both to the boards.
        fromRevision_ = FileRevision();
        toRevision_ = RandomHex(8);
        db_.Prepare("INSERT INTO meta(key, value) VALUES('statistics_revision', ?) "
                    "ON CONFLICT(key) DO UPDATE SET value = excluded.value")
            .BindAll(toRevision_)
            .Run();
        changing_ = true;
    }
    // The old entry is described by the version, value and time it was stored with, even when that
    // version is past, because those make up its key in the index. The value is widened before it
    // is negated, as the negative of the lowest int32_t does not fit in 32 bits.
    if (own) changes_.push_back({stat.id, own->version, {-static_cast<int64_t>(own->value), own->updated, account}, false});
    changes_.push_back({stat.id, version, {-static_cast<int64_t>(combined), now, account}, true});
    // order_key holds the negated value, so ascending order puts the highest first: 300 is stored
    // as -300 and sorts ahead of 200 as -200. The conflict clause keeps a single row per player
    // and statistic, so a new period overwrites the old one.
    db_.Prepare("INSERT INTO player_statistics(stat, account, version, value, order_key, updated_ms) "
                "VALUES(?, ?, ?, ?, ?, ?) ON CONFLICT(stat, account) DO UPDATE SET version = excluded.version, "
                "value = excluded.value, order_key = excluded.order_key, updated_ms = excluded.updated_ms")
        .BindAll(stat.id, account, version, combined, -static_cast<int64_t>(combined), now)
        .Run();
    return combined;
}

std::string Statistics::FileRevision() {
    Statement& q = db_.Prepare("SELECT value FROM meta WHERE key = 'statistics_revision'");
    return q.Step() ? q.Text(0) : std::string();
}

std::shared_ptr<const RankIndex> Statistics::Ranks(int64_t stat, int64_t version) {
    // The revision is read from the file on each call, which is how a change written by another
    // process is noticed. The callback supplies the keys already sorted in the order the
    // leaderboard queries use.
    return boards_.Find(stat, version, FileRevision(), [&] {
        std::vector<RankIndex::Key> keys;
        Statement& q = db_.Prepare("SELECT order_key, updated_ms, account FROM player_statistics "
                                   "WHERE stat = ? AND version = ? ORDER BY order_key, updated_ms, account")
                           .BindAll(stat, version);
        while (q.Step()) keys.push_back({q.Int(0), q.Int(1), q.Int(2)});
        return keys;
    });
}

void Statistics::Committed() {
    // The changes are applied before the next line empties the list and clears changing_ with a
    // default Mark.
    if (changing_) boards_.Apply(fromRevision_, toRevision_, changes_);
    RolledBackTo({});
}

// Rolled back past the change that wrote the new revision, the next change writes one again.
void Statistics::RolledBackTo(const Mark& mark) {
    // The mark must come from the transaction under way, as resize is meant to cut the list back.
    // With a mark taken after 2 changes and 5 now noted, the first 2 stay and changing_ remains
    // true, so their revision is kept.
    changing_ = mark.changing;
    changes_.resize(mark.changes);
}

void Statistics::WarmBoards(int64_t now) {
    // Boards of "sum" and "last" statistics are not warmed; their index is obtained when a read
    // first calls Ranks.
    for (const StatisticRow& stat : Definitions())
        if (stat.def.aggregation == "max" || stat.def.aggregation == "min") Ranks(stat.id, VersionAt(stat.def, now));
}

// No names means every definition. Unknown names are skipped rather than refused, and a statistic
// without a value in the current version is left out, so the result can be shorter than the
// request.
std::vector<StatisticValue> Statistics::Get(int64_t account, const std::vector<std::string>& names, int64_t now) {
    std::vector<StatisticRow> stats;
    if (names.empty()) {
        stats = Definitions();
    } else {
        for (const std::string& name : names)
            if (auto stat = Find(name)) stats.push_back(*stat);
    }
    std::vector<StatisticValue> values;
    for (const StatisticRow& stat : stats) {
        const int64_t version = VersionAt(stat.def, now);
        if (auto own = ReadOwn(db_, stat.id, account); own && own->version == version)
            values.push_back({stat.def.name, own->value, version});
    }
    return values;
}

// Positions are counted, not read from the rows, so the query's order must agree with step: 1 for
// rows going down the board, -1 for rows going up from the player.
std::vector<PlayerLeaderboardEntry> Statistics::ReadEntries(Statement& q, int32_t firstPosition, int step) {
    std::vector<PlayerLeaderboardEntry> entries;
    for (int32_t position = firstPosition; q.Step(); position += step)
        entries.push_back({q.Text(0), q.Text(1), static_cast<int32_t>(q.Int(2)), position});
    return entries;
}

GetLeaderboardResult Statistics::Top(const std::string& name, int32_t start, int32_t max, int64_t now) {
    const StatisticRow stat = Require(name);
    GetLeaderboardResult result;
    result.Version = VersionAt(stat.def, now);
    // The first page needs no starting key, so it does without the rank index.
    if (start == 0) {
        Statement& q = db_.Prepare(std::string(kEntryColumns) +
                                   "WHERE s.stat = ? AND s.version = ? "
                                   "ORDER BY s.order_key, s.updated_ms, s.account LIMIT ?")
                           .BindAll(stat.id, result.Version, max);
        result.Leaderboard = ReadEntries(q, 0, 1);
        return result;
    }
    // A page further down starts at the key the rank index holds at its position, rather
    // than stepping over every row ahead of it.
    const std::optional<RankIndex::Key> first = Ranks(stat.id, result.Version)->KeyAt(static_cast<size_t>(start));
    // Past the last entry the answer is an empty page that still carries the version.
    if (!first) return result;
    // The row comparison includes the starting key itself, so for start = 100 the first row read
    // is the one at index 100 and gets position 100.
    Statement& q = db_.Prepare(std::string(kEntryColumns) +
                               "WHERE s.stat = ? AND s.version = ? AND (s.order_key, s.updated_ms, s.account) >= (?, ?, ?) "
                               "ORDER BY s.order_key, s.updated_ms, s.account LIMIT ?")
                       .BindAll(stat.id, result.Version, first->orderKey, first->updated, first->account, max);
    result.Leaderboard = ReadEntries(q, start, 1);
    return result;
}

int64_t Statistics::CountValues(const StatisticRow& stat, int64_t now) {
    Statement& q = db_.Prepare("SELECT COUNT(*) FROM player_statistics WHERE stat = ? AND version = ?")
                       .BindAll(stat.id, VersionAt(stat.def, now));
    return q.Step() ? q.Int(0) : 0;
}

GetLeaderboardAroundPlayerResult Statistics::Around(int64_t account, const std::string& name, int32_t max,
                                                    int64_t now) {
    const StatisticRow stat = Require(name);
    GetLeaderboardAroundPlayerResult result;
    result.Version = VersionAt(stat.def, now);
    const int64_t version = result.Version;
    std::optional<OwnRow> own = ReadOwn(db_, stat.id, account);
    // A value from an earlier period counts as none, so the player is placed last with 0.
    if (own && own->version != version) own.reset();

    // Entries ranked before the player (nearest first) and from the player on.
    std::vector<PlayerLeaderboardEntry> before, after;
    int32_t position = 0;
    if (own) {
        const int64_t orderKey = -static_cast<int64_t>(own->value);
        position = Ranks(stat.id, version)->PositionOf({orderKey, own->updated, account});
        // Descending order with the limit picks the entries closest above the player. Up to max -
        // 1 are read here and up to max below, so either side can fill the page if the other runs
        // short.
        Statement& up = db_.Prepare(std::string(kEntryColumns) +
                                    "WHERE s.stat = ? AND s.version = ? AND (s.order_key, s.updated_ms, s.account) < (?, ?, ?) "
                                    "ORDER BY s.order_key DESC, s.updated_ms DESC, s.account DESC LIMIT ?")
                            .BindAll(stat.id, version, orderKey, own->updated, account, max - 1);
        before = ReadEntries(up, position - 1, -1);
        Statement& down = db_.Prepare(std::string(kEntryColumns) +
                                      "WHERE s.stat = ? AND s.version = ? AND (s.order_key, s.updated_ms, s.account) >= (?, ?, ?) "
                                      "ORDER BY s.order_key, s.updated_ms, s.account LIMIT ?")
                              .BindAll(stat.id, version, orderKey, own->updated, account, max);
        after = ReadEntries(down, position, 1);
    } else {
        // Without a value the player stands after everyone, with 0.
        position = static_cast<int32_t>(Ranks(stat.id, version)->size());
        Statement& up = db_.Prepare(std::string(kEntryColumns) +
                                    "WHERE s.stat = ? AND s.version = ? "
                                    "ORDER BY s.order_key DESC, s.updated_ms DESC, s.account DESC LIMIT ?")
                            .BindAll(stat.id, version, max - 1);
        before = ReadEntries(up, position - 1, -1);
        // The columns mirror kEntryColumns with a constant 0 as the value, so ReadEntries can read
        // this row too.
        Statement& me = db_.Prepare("SELECT playfab_id, display_name, 0 FROM accounts WHERE id = ?").BindAll(account);
        after = ReadEntries(me, position, 1);
    }
    // Centre the player where both sides have enough entries; otherwise fill from the other side.
    const size_t want = static_cast<size_t>(max);
    // With max = 5, 4 entries before and 2 from the player on, this takes min(4, 2) = 2 before,
    // then min(2, 3) = 2 after, and the last step raises the first count to min(4, 3) = 3, making
    // 5. max must be at least 1, because want - 1 is unsigned.
    size_t takeBefore = std::min(before.size(), (want - 1) / 2);
    const size_t takeAfter = std::min(after.size(), want - takeBefore);
    takeBefore = std::min(before.size(), want - takeAfter);
    // The entries before the player are held nearest first, so they are added backwards to put the
    // page in rank order.
    for (size_t i = takeBefore; i-- > 0;) result.Leaderboard.push_back(before[i]);
    result.Leaderboard.insert(result.Leaderboard.end(), after.begin(), after.begin() + static_cast<long>(takeAfter));
    return result;
}

}  // namespace backend
