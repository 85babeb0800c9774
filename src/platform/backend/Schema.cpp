#include "platform/backend/Schema.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace backend {

namespace {

// The tables of version 1. A file's tables are compared with the text of its version at every
// opening: a change is a new version, made of a step below that brings older files up to it.
//
// Leaderboards read player_statistics through player_statistics_rank: rank order is
// (order_key = -value, updated_ms, account) ascending, so the best value comes first and a
// tie goes to whoever reached the value first.
constexpr const char* kTables = R"sql(
CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE accounts(
  id INTEGER PRIMARY KEY,
  playfab_id TEXT NOT NULL UNIQUE,
  custom_id TEXT NOT NULL UNIQUE,
  entity_id TEXT NOT NULL,
  display_name TEXT,
  created_ms INTEGER NOT NULL,
  last_login_ms INTEGER,
  data_version INTEGER NOT NULL DEFAULT 0);
CREATE TABLE title_data(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE user_data(
  account INTEGER NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, updated_ms INTEGER NOT NULL,
  PRIMARY KEY(account, key)) WITHOUT ROWID;
CREATE TABLE statistics(
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE,
  aggregation TEXT NOT NULL,
  reset TEXT NOT NULL,
  reset_offset_hours INTEGER NOT NULL DEFAULT 0);
CREATE TABLE player_statistics(
  stat INTEGER NOT NULL, account INTEGER NOT NULL, version INTEGER NOT NULL,
  value INTEGER NOT NULL, order_key INTEGER NOT NULL, updated_ms INTEGER NOT NULL,
  PRIMARY KEY(stat, account)) WITHOUT ROWID;
CREATE INDEX player_statistics_rank ON player_statistics(stat, version, order_key, updated_ms, account);
CREATE TABLE catalog(
  item_id TEXT PRIMARY KEY,
  display_name TEXT NOT NULL,
  item_class TEXT NOT NULL,
  uses_per_grant INTEGER NOT NULL,
  is_container INTEGER NOT NULL);
CREATE TABLE container_contents(
  container_id TEXT NOT NULL, position INTEGER NOT NULL, item_id TEXT NOT NULL,
  PRIMARY KEY(container_id, position)) WITHOUT ROWID;
CREATE TABLE starting_items(position INTEGER PRIMARY KEY, item_id TEXT NOT NULL, count INTEGER NOT NULL);
CREATE TABLE inventory(
  instance_id TEXT NOT NULL UNIQUE,
  account INTEGER NOT NULL,
  item_id TEXT NOT NULL,
  remaining_uses INTEGER NOT NULL,
  granted_ms INTEGER NOT NULL);
CREATE UNIQUE INDEX inventory_stack ON inventory(account, item_id);
CREATE TABLE ad_placements(
  placement_id TEXT PRIMARY KEY,
  ad_unit TEXT NOT NULL,
  placement_name TEXT NOT NULL,
  reward_id TEXT NOT NULL UNIQUE,
  reward_name TEXT NOT NULL,
  reward_description TEXT NOT NULL,
  needs_view INTEGER NOT NULL,
  statistic TEXT,
  statistic_value INTEGER NOT NULL DEFAULT 0);
CREATE INDEX ad_placements_unit ON ad_placements(ad_unit);
CREATE TABLE ad_reward_items(
  placement_id TEXT NOT NULL, position INTEGER NOT NULL, item_id TEXT NOT NULL,
  PRIMARY KEY(placement_id, position)) WITHOUT ROWID;
CREATE TABLE ad_views(
  id INTEGER PRIMARY KEY,
  account INTEGER NOT NULL,
  placement_id TEXT NOT NULL,
  opened_ms INTEGER NOT NULL,
  started INTEGER NOT NULL DEFAULT 0,
  ended INTEGER NOT NULL DEFAULT 0,
  closed INTEGER NOT NULL DEFAULT 0,
  rewarded_ms INTEGER);
CREATE INDEX ad_views_latest ON ad_views(account, placement_id, id);
CREATE TABLE player_events(
  id INTEGER PRIMARY KEY,
  event_id TEXT NOT NULL,
  account INTEGER NOT NULL,
  name TEXT NOT NULL,
  body TEXT NOT NULL,
  server_ms INTEGER NOT NULL);
CREATE INDEX player_events_name ON player_events(name, id);
)sql";

// What each later version adds to the one before, in order: kUpgrades[0] makes version 2.
//
// Version 2, the service's own rules over what clients send:
// - statistic_client_limits: the statistics a client may send, and the range of each value it
//   sends (a score, or a count's increment); a statistic without a row is the service's own.
//   starts_game marks the count a game sends when it starts.
// - ad_placement_limits: rewards per account and day, per account ever, and whether the
//   placement pays without a video once per game the service saw start.
// - unpaid_games: a game each player started that no such reward has paid for yet.
// - signups: accounts made in the last minute, by the address they came from.
// - request_answers: the first answer to each changing request a client named by an id.
// - the indexes that count an account's events of the last minute and its rewards of a day.
constexpr const char* kUpgrades[] = {
    R"sql(
CREATE TABLE statistic_client_limits(
  stat INTEGER PRIMARY KEY,
  min_value INTEGER NOT NULL,
  max_value INTEGER NOT NULL,
  starts_game INTEGER NOT NULL DEFAULT 0);
CREATE TABLE ad_placement_limits(
  placement_id TEXT PRIMARY KEY,
  per_day INTEGER,
  per_account INTEGER,
  once_per_game_without_view INTEGER NOT NULL DEFAULT 0);
CREATE TABLE unpaid_games(account INTEGER PRIMARY KEY, started_ms INTEGER NOT NULL);
CREATE TABLE signups(id INTEGER PRIMARY KEY, address TEXT NOT NULL, created_ms INTEGER NOT NULL);
CREATE INDEX signups_address ON signups(address, created_ms);
CREATE INDEX player_events_account ON player_events(account, server_ms);
CREATE INDEX ad_views_rewarded ON ad_views(account, placement_id, rewarded_ms);
CREATE TABLE request_answers(
  id INTEGER PRIMARY KEY,
  account INTEGER NOT NULL,
  request_id TEXT NOT NULL,
  operation TEXT NOT NULL,
  request_digest TEXT NOT NULL,
  answer TEXT NOT NULL,
  created_ms INTEGER NOT NULL);
CREATE UNIQUE INDEX request_answers_key ON request_answers(account, request_id);
CREATE INDEX request_answers_order ON request_answers(account, id);
)sql",
};
constexpr int64_t kVersions = 1 + static_cast<int64_t>(std::size(kUpgrades));
static_assert(kVersions == kSchemaUserVersion, "every version after the first has its upgrade step");

// One entry of the schema table: what it is, and SQLite's text of it.
struct SchemaEntry {
    std::string kind, name, sql;
    bool operator==(const SchemaEntry&) const = default;
};

std::vector<SchemaEntry> ReadSchema(Database& db) {
    std::vector<SchemaEntry> entries;
    Statement& q = db.Prepare("SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY name, type");
    while (q.Step()) entries.push_back({q.Text(0), q.Text(1), q.Text(2) + ": " + q.Text(3)});
    q.Reset();
    return entries;
}

// Runs the steps that make `version` from the version before it, up to `to`.
void RunSteps(Database& db, int64_t from, int64_t to) {
    for (int64_t version = from + 1; version <= to; ++version) db.Exec(kUpgrades[version - 2]);
}

// The schema table of a file made at `version` (1 to the current one).
const std::vector<SchemaEntry>& SchemaAt(int64_t version) {
    static const std::vector<std::vector<SchemaEntry>> versions = [] {
        std::vector<std::vector<SchemaEntry>> all;
        auto db = Database::InMemory();
        db->Exec(kTables);
        all.push_back(ReadSchema(*db));
        for (int64_t v = 2; v <= kVersions; ++v) {
            RunSteps(*db, v - 1, v);
            all.push_back(ReadSchema(*db));
        }
        return all;
    }();
    return versions.at(static_cast<size_t>(version - 1));
}

// What the first entry that differs from those of `version` is, or empty when none does.
std::string SchemaDifference(const std::vector<SchemaEntry>& found, int64_t version) {
    const std::vector<SchemaEntry>& ours = SchemaAt(version);
    for (size_t i = 0; i < found.size() || i < ours.size(); ++i) {
        if (i < found.size() && i < ours.size() && found[i] == ours[i]) continue;
        if (i >= found.size()) return "the " + ours[i].kind + " " + ours[i].name + " is missing";
        const bool known = std::any_of(ours.begin(), ours.end(), [&](const SchemaEntry& e) {
            return e.kind == found[i].kind && e.name == found[i].name;
        });
        return (known ? "the text of the " : "an unknown ") + found[i].kind + " " + found[i].name.substr(0, 60) +
               (known ? " was changed" : "");
    }
    return {};
}

// The version the meta table records; empty when it has none, or no meta table.
std::string MetaVersion(Database& db) {
    try {
        Statement& q = db.Prepare("SELECT value FROM meta WHERE key = 'schema_version'");
        std::string version = q.Step() ? q.Text(0) : std::string();
        q.Reset();  // a statement left on its row keeps a read snapshot open and blocks later writes
        return version;
    } catch (const DatabaseError& e) {
        if (e.IsDamage() || e.IsTemporary()) throw;
        return {};  // no meta table
    }
}

// A file whose header says it is ours at `version`, or (unstamped) one from before the header
// said so, whose version is the meta table's: its tables must be those of that version.
SchemaCheck CheckOurs(Database& db, int64_t version, bool stamped) {
    using Kind = SchemaCheck::Kind;
    const std::string meta = MetaVersion(db);
    if (!stamped) {
        for (int64_t v = 1; v <= kVersions; ++v)
            if (meta == std::to_string(v)) version = v;
    }
    if (meta != std::to_string(version))
        return {Kind::Foreign, "its meta table holds no schema version " + std::to_string(version)};
    if (std::string difference = SchemaDifference(ReadSchema(db), version); !difference.empty())
        return {Kind::Foreign, "its tables are not the service's: " + difference};
    if (!stamped) return {Kind::Unstamped, {}, version};
    return {version == kSchemaUserVersion ? Kind::Current : Kind::Older, {}, version};
}

}  // namespace

void CreateSchema(Database& db) {
    db.Exec(kTables);
    RunSteps(db, 1, kVersions);
    db.Prepare("INSERT INTO meta(key, value) VALUES('schema_version', ?)").BindAll(kSchemaVersion).Run();
    StampSchema(db);
}

void UpgradeSchema(Database& db, int64_t from) {
    RunSteps(db, from, kVersions);
    db.Prepare("UPDATE meta SET value = ? WHERE key = 'schema_version'").BindAll(kSchemaVersion).Run();
    StampSchema(db);
}

void StampSchema(Database& db) {
    db.Exec(("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
    db.Exec(("PRAGMA user_version = " + std::to_string(kSchemaUserVersion)).c_str());
}

SchemaCheck CheckSchema(Database& db) {
    using Kind = SchemaCheck::Kind;
    const int64_t application = db.PragmaInt("application_id");
    const int64_t version = db.PragmaInt("user_version");
    if (application != kApplicationId && application != 0)
        return {Kind::Foreign, "it is another program's file (application id " + std::to_string(application) + ")"};
    if (application == 0) return CheckOurs(db, 0, false);
    if (version > kSchemaUserVersion) {
        // A later game records its version in the meta table as well; a header that
        // disagrees with the table was damaged.
        if (MetaVersion(db) == std::to_string(version))
            return {Kind::Newer, "it was written by a newer version of the game (schema " + std::to_string(version) + ")"};
        return {Kind::Foreign, "its schema version " + std::to_string(version) + " is unknown"};
    }
    if (version < 1) return {Kind::Foreign, "its schema version " + std::to_string(version) + " is unknown"};
    return CheckOurs(db, version, true);
}

}  // namespace backend
