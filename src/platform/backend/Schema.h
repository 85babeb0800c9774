// The tables of the embedded service's database.
#pragma once

#include "platform/backend/Database.h"

namespace backend {

inline constexpr const char* kSchemaVersion = "1";

// Creates every table and index (inside the caller's transaction) and records the version.
void CreateSchema(Database& db);
// The file holds this service's tables at this version.
bool HasCurrentSchema(Database& db);

}  // namespace backend
