/*
 * Reads and writes the title_data table directly, with no cache, so a Get sees what an earlier Set
 * stored.
 */
#include "platform/backend/TitleData.h"

namespace backend {

std::map<std::string, std::string> TitleData::Get(const std::vector<std::string>& keys) {
    std::map<std::string, std::string> data;
    if (keys.empty()) {
        Statement& q = db_.Prepare("SELECT key, value FROM title_data");
        while (q.Step()) data[q.Text(0)] = q.Text(1);
        return data;
    }
    for (const std::string& key : keys) {
        Statement& q = db_.Prepare("SELECT value FROM title_data WHERE key = ?").BindAll(key);
        // A key without a row is left out of the map, so callers can tell a missing key from an
        // empty value.
        if (q.Step()) data[key] = q.Text(0);
    }
    return data;
}

void TitleData::Set(const std::string& key, const std::string& value) {
    db_.Prepare("INSERT INTO title_data(key, value) VALUES(?, ?) "
                "ON CONFLICT(key) DO UPDATE SET value = excluded.value")
        .BindAll(key, value)
        .Run();
}

}  // namespace backend
