/*
 * Turns one JSON row into an Item, and an Item into a line of text. DeserializeItem reads the six
 * members through ReadInt and ReadText and stops at the first failure, so the error describes a
 * single problem. Enum numbers are stored without a check against the listed values, which is why
 * the name lookups can return null and ToString goes through EnumText.
 */
#include "config/Item.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// Both limits are kept in 64 bits so that wider integers are compared before they are narrowed; a
// double holds either limit exactly.
constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();

const char* QualityName(item::EQuality quality) {
    switch (quality) {
        case item::EQuality::WHITE:
            return "WHITE";
        case item::EQuality::BLUE:
            return "BLUE";
        case item::EQuality::PURPLE:
            return "PURPLE";
        case item::EQuality::RED:
            return "RED";
    }
    return nullptr;
}

const char* SkillTypeName(item::SkillType type) {
    switch (type) {
        case item::SkillType::NOTSKILL:
            return "NOTSKILL";
        case item::SkillType::CIRCLEBOOM:
            return "CIRCLEBOOM";
        case item::SkillType::HORIZONTALBOOM:
            return "HORIZONTALBOOM";
        case item::SkillType::PORTRAITBOOM:
            return "PORTRAITBOOM";
        case item::SkillType::BLOCKBOOM:
            return "BLOCKBOOM";
        case item::SkillType::COLORBOOM:
            return "COLORBOOM";
        case item::SkillType::COLORCHANGEYELLOW:
            return "COLORCHANGEYELLOW";
        case item::SkillType::COLORCHANGEGREEN:
            return "COLORCHANGEGREEN";
        case item::SkillType::COLORCHANGERED:
            return "COLORCHANGERED";
        case item::SkillType::COLORCHANGEPURPLE:
            return "COLORCHANGEPURPLE";
    }
    // Reached for a number such as 12, which the row reader casts as it is.
    return nullptr;
}

// A value outside the enumeration (the table may carry one) is written as its number.
template <class E>
std::string EnumText(E value, const char* name) {
    // The null test must come first, since building a std::string from a null pointer is
    // undefined.
    return name ? std::string(name) : std::to_string(static_cast<int32_t>(value));
}

// Any JSON number, taken as an integer (fractions cut off); a value that does not fit a signed
// 32-bit integer is refused rather than converted with undefined results.
std::optional<int32_t> ToInt32(const Json& value) {
    // Must precede the signed test, because is_number_integer is also true for unsigned values:
    // 18446744073709551615 read as int64_t would become -1 and pass the range check.
    if (value.is_number_unsigned()) {
        const uint64_t u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(kMax)) return std::nullopt;
        return static_cast<int32_t>(u);
    }
    if (value.is_number_integer()) {
        const int64_t i = value.get<int64_t>();
        if (i < kMin || i > kMax) return std::nullopt;
        return static_cast<int32_t>(i);
    }
    if (value.is_number_float()) {
        // Cutting the fraction before the range check lets 2147483647.9 through as 2147483647,
        // while 2147483648.0 is refused; -3.7 gives -3.
        const double d = std::trunc(value.get<double>());
        // NaN compares false with both limits, so it needs the isfinite test to be refused.
        if (!std::isfinite(d) || d < static_cast<double>(kMin) || d > static_cast<double>(kMax))
            return std::nullopt;
        return static_cast<int32_t>(d);
    }
    return std::nullopt;
}

bool ReadInt(const Json& row, const char* key, int32_t& out, std::string& error) {
    const auto it = row.find(key);
    // A missing member and one of the wrong type give the same message.
    if (it == row.end() || !it->is_number()) {
        error = std::string("\"") + key + "\" must be a number";
        return false;
    }
    const auto value = ToInt32(*it);
    if (!value) {
        error = std::string("\"") + key + "\" must be a 32-bit integer";
        return false;
    }
    // Written only on success, so a failed read leaves the caller's value alone.
    out = *value;
    return true;
}

bool ReadText(const Json& row, const char* key, std::string& out, std::string& error) {
    const auto it = row.find(key);
    if (it == row.end() || !it->is_string()) {
        error = std::string("\"") + key + "\" must be a string";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

}  // namespace

std::optional<Item> Item::DeserializeItem(const Json& json, std::string& error) {
    if (!json.is_object()) {
        error = "a row must be a JSON object";
        return std::nullopt;
    }
    Item row;
    int32_t quality = 0;
    int32_t skillType = 0;
    // The || chain fixes the order of the checks: if both name and url are wrong, only name is
    // reported.
    if (!ReadInt(json, "id", row.Id, error) || !ReadText(json, "name", row.Name, error) ||
        !ReadText(json, "desc", row.Desc, error) || !ReadInt(json, "quality", quality, error) ||
        !ReadText(json, "url", row.Url, error) || !ReadInt(json, "skill_type", skillType, error))
        return std::nullopt;
    // The enum has int32_t as its fixed underlying type, so the cast is defined for any number
    // read; a quality of 9 stays 9.
    row.Quality = static_cast<item::EQuality>(quality);
    row.SkillType = static_cast<item::SkillType>(skillType);
    return row;
}

// Name, Desc and Url go in unquoted and unescaped, so the text cannot be reliably parsed back.
std::string Item::ToString() const {
    return "{ id:" + std::to_string(Id) + ",name:" + Name + ",desc:" + Desc +
           ",quality:" + EnumText(Quality, QualityName(Quality)) + ",url:" + Url +
           ",skillType:" + EnumText(SkillType, SkillTypeName(SkillType)) + ",}";
}
