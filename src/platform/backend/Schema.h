// The tables of the embedded service's database, and the check at opening that a file holds
// them: SQLite's header fields for the application and the version, then the text of every
// table and index as SQLite keeps it, compared with ours at that version.
#pragma once

#include <cstdint>
#include <string>

#include "platform/backend/Database.h"

namespace backend {

// Version 1 is the first file; each later one adds a step (Schema.cpp) that brings a file
// of the version before it up to date at opening.
inline constexpr const char* kSchemaVersion = "3";
inline constexpr int64_t kSchemaUserVersion = 3;
inline constexpr int64_t kApplicationId = 0x53574C42;  // "SWLB"

// Creates every table and index (inside the caller's transaction) and records the version.
void CreateSchema(Database& db);

struct SchemaCheck {
    enum class Kind {
        Current,    // ours, at this version
        Older,      // ours, at an earlier version: UpgradeSchema brings it up to date
        Unstamped,  // ours, from before the header carried the application and version
        Newer,      // a later version of the game's: not to be touched
        Foreign,    // not ours, or a table's text was changed: damage
    };
    Kind kind = Kind::Current;
    std::string why;      // for Newer and Foreign
    int64_t version = 0;  // for Current, Older and Unstamped
};
// Reads the header and the schema table only (a few pages, whatever the file's size).
// Throws DatabaseError when they cannot be read.
SchemaCheck CheckSchema(Database& db);
// Writes the application id and the version into the header of a file of ours.
void StampSchema(Database& db);
// Brings a file of ours at version `from` up to this version (inside the caller's
// transaction): the steps since, the meta table's version and the header. The rows the new
// tables take from the seed files are the caller's (SeedData::AddMissingRules).
void UpgradeSchema(Database& db, int64_t from);

}  // namespace backend
