// Many named accounts with scores on the Normal and Daily boards, written straight into an
// embedded service's database in one transaction (logging each in would take minutes).
#pragma once

#include <cstdio>
#include <random>
#include <string>

#include "platform/backend/Service.h"

namespace bench {

// `count` accounts ("bench-" + a 16-digit hex id, shown as "player" + the id) with all-time
// and daily scores from 2 to 1,000,000.
inline void PopulateRankedAccounts(backend::Service& service, int count) {
    backend::Database& db = service.database();
    backend::Database::Transaction tx(db);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> score(2, 1'000'000);
    const int64_t now = service.Now();
    const auto version = [&](const char* name) {
        return backend::Statistics::VersionAt(service.statistics().Find(name)->def, now);
    };
    const int64_t allTime = service.statistics().Find("high_score_all_time")->id;
    const int64_t daily = service.statistics().Find("high_score_daily")->id;
    const int64_t dailyVersion = version("high_score_daily");
    for (int i = 0; i < count; ++i) {
        char id[32];
        std::snprintf(id, sizeof id, "%016X", i + 1);
        db.Prepare("INSERT INTO accounts(playfab_id, custom_id, entity_id, display_name, created_ms) VALUES(?, ?, ?, ?, ?)")
            .BindAll(id, std::string("bench-") + id, id, std::string("player") + id, now)
            .Run();
        const int64_t account = db.LastInsertRowid();
        for (auto [stat, ver] : {std::pair{allTime, int64_t{0}}, std::pair{daily, dailyVersion}}) {
            const int v = score(rng);
            db.Prepare("INSERT INTO player_statistics(stat, account, version, value, order_key, updated_ms) "
                       "VALUES(?, ?, ?, ?, ?, ?)")
                .BindAll(stat, account, ver, v, -int64_t{v}, now + i)
                .Run();
        }
    }
    db.ResetStatements();
    tx.Commit();
}

}  // namespace bench
