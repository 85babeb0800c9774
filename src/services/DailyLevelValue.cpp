/*
 * Wraps level bytes as gzip, then Base64, then a JSON member, and undoes the layers in reverse
 * order. Decode stops at the first layer that fails and leaves its reason in error; the level
 * rules are checked last, on the inflated bytes.
 */
#include "services/DailyLevelValue.h"

#include <nlohmann/json.hpp>

#include "game/Config.h"
#include "game/SandLevelCtrl.h"
#include "services/Base64.h"
#include "services/GzipStream.h"

namespace {

// The most a daily level can hold: 40 bytes a row, as many rows as fit above the floor row.
constexpr size_t kMaxLevelBytes = static_cast<size_t>(Config::width / 2) * (Config::height - 1);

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
    // ordered_json keeps members in text order, so begin() is the first one written, where plain
    // json would sort by name. The false makes a syntax error a discarded value instead of an
    // exception.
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
    GzipStream::Result level = GzipStream::Decompress(*compressed, kMaxLevelBytes);
    if (!level.ok()) {
        error = level.error;
        return std::nullopt;
    }
    if (std::string fault = SandLevelCtrl::ServerDataFault(level.bytes); !fault.empty()) {
        error = fault;
        return std::nullopt;
    }
    // bytes is a member, not a whole local, so without the move it would be copied.
    return std::move(level.bytes);
}
