#include "platform/backend/Schema.h"

#include <string>

#include "platform/engine/Log.h"

namespace backend {

namespace {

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

// The display-name check looks names up here. Not unique: names given before they had to be
// may repeat, and the service refuses a taken name inside the transaction that sets it.
constexpr const char* kLaterIndexes = R"sql(
CREATE INDEX IF NOT EXISTS accounts_display_name ON accounts(display_name);
)sql";

}  // namespace

void CreateSchema(Database& db) {
    db.Exec(kTables);
    db.Exec(kLaterIndexes);
    db.Prepare("INSERT INTO meta(key, value) VALUES('schema_version', ?)").BindAll(kSchemaVersion).Run();
}

void AddMissingIndexes(Database& db) {
    try {
        Database::Transaction tx(db);
        db.Exec(kLaterIndexes);
        tx.Commit();
    } catch (const DatabaseError& e) {
        engine::Log::Warning(
            std::string("backend: the database's newer indexes could not be added: ") + e.what());
    }
}

bool HasCurrentSchema(Database& db) {
    try {
        Statement& q = db.Prepare("SELECT value FROM meta WHERE key = 'schema_version'");
        const bool current = q.Step() && q.Text(0) == kSchemaVersion;
        q.Reset();  // a statement left on its row keeps a read snapshot open and blocks later writes
        return current;
    } catch (const DatabaseError&) {
        return false;
    }
}

}  // namespace backend
