// The tables of the embedded service's database.
#pragma once

#include "platform/backend/Database.h"

namespace backend {

inline constexpr const char* kSchemaVersion = "1";

// Creates every table and index (inside the caller's transaction) and records the version.
void CreateSchema(Database& db);
// The file holds this service's tables at this version.
bool HasCurrentSchema(Database& db);
// Adds, in a transaction of its own, the indexes that later builds brought to a file made
// before them; a file that has them is left as it is. A failure is logged: the service works
// without them, only slower.
void AddMissingIndexes(Database& db);

}  // namespace backend
