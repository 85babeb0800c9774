// The daily-tries record that the player's user data holds under "PlayerData": a JSON object
// whose members "daily_left_count" and "daily_add_count" each hold one member named after a
// date ("yyyyMMdd") with a count. Other members belong to no one here and are carried along.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "online/DateTime.h"

class DailyRecord {
public:
    using Json = nlohmann::ordered_json;
    static constexpr const char* kUserDataKey = "PlayerData";
    static constexpr const char* kLeft = "daily_left_count";
    static constexpr const char* kAdd = "daily_add_count";

    // The record in a user-data value, or none when the value is not a JSON object.
    static std::optional<Json> Parse(const std::string& value);
    // Today's count under `member`: present only as a whole number without sign, fraction or
    // exponent that fits 32 bits.
    static std::optional<int32_t> Today(const Json& record, const char* member, const std::string& dateKey);
    // Removes `member` and adds it again as {dateKey: value}, so it ends up last and entries
    // of other days are gone.
    static void Replace(Json& record, const char* member, const std::string& dateKey, int32_t value);
    // "yyyyMMdd" of a date.
    static std::string DateKey(const DateTime& day);
};
