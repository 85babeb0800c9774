// The readable files a new service database is seeded from, once (assets/backend/):
//   title_data.json        {"Key": "value", ...}: every value a string
//   daily_levels/KEY.json  one title-data value per file, the key being the file name
//                          without ".json" ("2026-03-03", "02-14"), as made by
//                          `sandwell level encode`
//   catalog.json           {"items": [{"id", "name", "class", "uses", "contents"?}]}; an
//                          item with "contents" (item ids, one unit each) is a container
//   statistics.json        {"statistics": [{"name", "aggregation": "max"|"min"|"sum"|"last",
//                          "reset": "never"|"daily", "resetUtcOffsetHours"?,
//                          "client"?: {"min", "max", "startsGame"?}}]}; a client may send
//                          only the statistics with "client", each value (a score, or a
//                          count's increment) in min..max; "startsGame" marks the count a
//                          game sends when it starts
//   ad_placements.json     {"placements": [{"adUnit", "placementId", "placementName",
//                          "rewardId", "rewardName", "rewardDescription", "needsView",
//                          "items": [ids], "statistic"?: {"name", "value"}, "perDay"?,
//                          "perAccount"?, "oncePerGameWithoutView"?}]}: rewards at most
//                          perDay times per account and day (UTC+8) and perAccount times
//                          ever; oncePerGameWithoutView: also paid without a video, once per
//                          game the service saw start
//   new_account.json       {"items": [{"id", "count"}]}: what a new account starts with
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/Database.h"

namespace backend {

struct CatalogItem {
    std::string id, name, itemClass;
    int32_t uses = 1;  // uses one grant adds
    std::optional<std::vector<std::string>> contents;  // set for containers
};

struct StatisticDef {
    std::string name;
    std::string aggregation;  // "max", "min", "sum", "last"
    std::string reset;        // "never", "daily"
    int resetUtcOffsetHours = 0;
};

// What a client may send for a statistic: each value in min..max.
struct ClientLimit {
    int32_t min = 0, max = 0;
    bool startsGame = false;
};

struct AdPlacementSeed {
    std::string adUnit, placementId, placementName, rewardId, rewardName, rewardDescription;
    bool needsView = true;
    std::vector<std::string> items;
    std::optional<std::string> statistic;
    int32_t statisticValue = 0;
    std::optional<int32_t> perDay, perAccount;
    bool oncePerGameWithoutView = false;
};

struct SeedData {
    std::map<std::string, std::string> titleData;
    std::vector<CatalogItem> catalog;
    std::vector<StatisticDef> statistics;
    std::map<std::string, ClientLimit> clientLimits;  // by statistic name
    std::vector<AdPlacementSeed> placements;
    std::vector<std::pair<std::string, int32_t>> startingItems;

    // Reads and checks the folder; nullopt with `error` naming the file and the fault.
    static std::optional<SeedData> Load(const std::string& dir, std::string& error);
    // Writes everything into a fresh database (inside the caller's transaction).
    void WriteTo(Database& db) const;
    // Writes the limits of the statistics and placements that the database has and that have
    // none yet (a file of a version from before the limits, as it is upgraded).
    void AddMissingRules(Database& db) const;
};

}  // namespace backend
