/*
 * Encode takes level bytes through gzip and Base64 into a JSON object, and Decode walks the same
 * steps backwards. Decode stops at the first step that fails and puts its reason in the error
 * text, which stays untouched on success. LevelDataFault comes last, since rows can only be
 * counted once the bytes are inflated.
 */
#include "services/DailyLevelValue.h"

#include <nlohmann/json.hpp>

#include "game/Config.h"
#include "services/Base64.h"
#include "services/GzipStream.h"

namespace {

constexpr size_t kRowBytes = Config::width / 2;  // two cells per byte
// The most a daily level can hold: 40 bytes a row, as many rows as fit above the floor row.
constexpr size_t kMaxLevelBytes = kRowBytes * (Config::height - 1);

}  // namespace

std::string DailyLevelValue::Encode(const std::vector<uint8_t>& level) {
    const GzipStream::Result gz = GzipStream::Compress(level);
    if (!gz.ok()) return {};
    nlohmann::ordered_json value;
    value["levelData"] = Base64::Encode(gz.bytes);
    return value.dump();
}

std::optional<std::vector<uint8_t>> DailyLevelValue::Decode(std::string_view text,
                                                            std::string& error) {
    // The false turns parser exceptions off, so bad text gives a discarded value. The ordered type
    // keeps members as written; the default one would sort them by name and change which is first.
    const auto value = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded() || !value.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    if (value.empty() || !value.begin()->is_string()) {
        error = "the first member of the object is not a string";
        return std::nullopt;
    }
    const auto compressed = Base64::Decode(value.begin()->get_ref<const std::string&>());
    if (!compressed) {
        error = "the first member is not Base64 text";
        return std::nullopt;
    }
    // The limit stops an oversized stream while it inflates, so too many rows already fail here.
    GzipStream::Result level = GzipStream::Decompress(*compressed, kMaxLevelBytes);
    if (!level.ok()) {
        error = level.error;
        return std::nullopt;
    }
    if (std::string fault = LevelDataFault(level.bytes); !fault.empty()) {
        error = fault;
        return std::nullopt;
    }
    return std::move(level.bytes);
}

std::string DailyLevelValue::LevelDataFault(const std::vector<uint8_t>& levelData) {
    const size_t n = levelData.size();
    // Zero needs its own test, as it would pass the remainder check below. With 40-byte rows, 120
    // bytes make 3 rows, while 100 leave 20 over and are refused.
    if (n == 0) return "daily level data holds no rows";
    if (n % kRowBytes != 0)
        return "daily level data of " + std::to_string(n) + " bytes is not a whole number of " +
               std::to_string(kRowBytes) + "-byte rows";
    if (n / kRowBytes > static_cast<size_t>(Config::height - 1))
        return "daily level data of " + std::to_string(n / kRowBytes) + " rows is higher than " +
               std::to_string(Config::height - 1);
    return {};
}
