// The tables of the embedded service's database, and the check at opening that a file holds
// them: SQLite's header fields for the application and the version, then the text of every
// table and index as SQLite keeps it, compared with that of the file's version. A file of an
// earlier version is brought up to this one before it is used (UpgradeSchema).
#pragma once

#include <cstdint>
#include <string>

#include "platform/backend/Database.h"

namespace backend {

inline constexpr const char* kSchemaVersion = "2";
inline constexpr int64_t kSchemaUserVersion = 2;
inline constexpr int64_t kApplicationId = 0x53574C42;  // "SWLB"

// Creates every table and index (inside the caller's transaction) and records the version.
void CreateSchema(Database& db);

struct SchemaCheck {
    enum class Kind {
        Current,    // ours, at this version
        Older,      // ours, at an earlier version: to be upgraded before use
        Unstamped,  // ours, from before the header carried the application and version: to be upgraded
        Newer,      // a later version of the game's: not to be touched
        Foreign,    // not ours, or a table's text was changed: damage
    };
    Kind kind = Kind::Current;
    std::string why;      // for Newer and Foreign
    int64_t version = 0;  // the file's, for Current, Older and Unstamped
};
// Reads the header and the schema table only (a few pages, whatever the file's size).
// Throws DatabaseError when they cannot be read.
SchemaCheck CheckSchema(Database& db);
// Adds what the versions after `from` brought (inside the caller's transaction), records
// this version and stamps the header. The rows the new tables need from the seed files are
// the caller's (SeedData::AddMissingRules).
void UpgradeSchema(Database& db, int64_t from);
// Writes the application id and the version into the header of a file of ours.
void StampSchema(Database& db);

}  // namespace backend
