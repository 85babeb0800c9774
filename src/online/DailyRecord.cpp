/*
 * Reads and rewrites one day's count in a JSON record, with day keys made by DateTimeText.
 * Malformed text, a missing member or an unusable count gives none instead of throwing.
 */
#include "online/DailyRecord.h"

#include <limits>

#include "online/DateTimeText.h"

std::optional<DailyRecord::Json> DailyRecord::Parse(const std::string& value) {
    // With exceptions off, malformed text parses to a discarded value, which the object test below
    // also turns away.
    Json record = Json::parse(value, nullptr, false);
    if (!record.is_object()) return std::nullopt;
    return record;
}

std::optional<int32_t> DailyRecord::Today(const Json& record, const char* member, const std::string& dateKey) {
    const auto counts = record.find(member);
    if (counts == record.end() || !counts->is_object()) return std::nullopt;
    const auto value = counts->find(dateKey);
    // The parser keeps "1" unsigned, "-1" signed and "1.0" or "1e0" as floating point.
    if (value == counts->end() || !value->is_number_unsigned()) return std::nullopt;
    const auto n = value->get<uint64_t>();
    if (n > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
    return static_cast<int32_t>(n);
}

void DailyRecord::Replace(Json& record, const char* member, const std::string& dateKey, int32_t value) {
    // Assigning to an existing key of an ordered_json would keep its old place.
    record.erase(member);
    record[member] = Json::object({{dateKey, value}});
}

std::string DailyRecord::DateKey(const DateTime& day) { return DateTimeText::Format(day, "yyyyMMdd"); }
