/*
 * Reads one JSON object field by field with strict type checks, throwing a PackageError that
 * starts with the object's place. The getters fetch through Raw, which notes each key it finds,
 * and the Parse functions check and convert the value. CheckAllRead compares those notes with the
 * object, so it belongs after the last getter. A fallback stands in for a missing key alone; a
 * present value of the wrong type throws.
 */
#include "platform/uikit/JsonFields.h"

#include <cstdlib>

namespace uikit {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Names are matched exactly, including case.
constexpr std::pair<const char*, engine::Ease> kEases[] = {
    {"Linear", engine::Ease::Linear},         {"InSine", engine::Ease::InSine},
    {"OutSine", engine::Ease::OutSine},       {"InOutSine", engine::Ease::InOutSine},
    {"InQuad", engine::Ease::InQuad},         {"OutQuad", engine::Ease::OutQuad},
    {"InOutQuad", engine::Ease::InOutQuad},   {"InCubic", engine::Ease::InCubic},
    {"OutCubic", engine::Ease::OutCubic},     {"InOutCubic", engine::Ease::InOutCubic},
    {"InQuart", engine::Ease::InQuart},       {"OutQuart", engine::Ease::OutQuart},
    {"InOutQuart", engine::Ease::InOutQuart}, {"InQuint", engine::Ease::InQuint},
    {"OutQuint", engine::Ease::OutQuint},     {"InOutQuint", engine::Ease::InOutQuint},
    {"InExpo", engine::Ease::InExpo},         {"OutExpo", engine::Ease::OutExpo},
    {"InOutExpo", engine::Ease::InOutExpo},   {"InCirc", engine::Ease::InCirc},
    {"OutCirc", engine::Ease::OutCirc},       {"InOutCirc", engine::Ease::InOutCirc},
    {"InElastic", engine::Ease::InElastic},   {"OutElastic", engine::Ease::OutElastic},
    {"InOutElastic", engine::Ease::InOutElastic}, {"InBack", engine::Ease::InBack},
    {"OutBack", engine::Ease::OutBack},       {"InOutBack", engine::Ease::InOutBack},
    {"InBounce", engine::Ease::InBounce},     {"OutBounce", engine::Ease::OutBounce},
    {"InOutBounce", engine::Ease::InOutBounce},
};

}  // namespace

JsonFields::JsonFields(const nlohmann::json& object, std::string where)
    : object_(object), where_(std::move(where)) {
    if (!object_.is_object()) Fail("must be an object");
}

void JsonFields::Fail(const std::string& what) const {
    throw PackageError(where_ + ": " + what);
}

// Does not mark the key as read, so a key that is merely tested here still fails CheckAllRead.
bool JsonFields::Has(const char* key) const {
    return object_.contains(key);
}

// Null means the key is absent. A key holding a JSON null is present, so the typed getters reject
// it instead of using their fallback.
const nlohmann::json* JsonFields::Raw(const char* key) {
    const auto it = object_.find(key);
    if (it == object_.end()) return nullptr;
    read_.insert(key);
    return &*it;
}

std::string JsonFields::ParseString(const nlohmann::json& v, const std::string& what) const {
    if (!v.is_string()) Fail(what + " must be a text");
    return v.get<std::string>();
}

float JsonFields::ParseNumber(const nlohmann::json& v, const std::string& what) const {
    if (!v.is_number()) Fail(what + " must be a number");
    const double d = v.get<double>();
    // Both limits are exclusive, and the negated form also rejects NaN, for which every comparison
    // is false.
    if (!(d > -1e9 && d < 1e9)) Fail(what + " is out of range");
    return static_cast<float>(d);
}

engine::Vec2 JsonFields::ParsePair(const nlohmann::json& v, const std::string& what) const {
    // The length is checked before the two elements are indexed; each of them then passes the
    // number checks under the same field name.
    if (!v.is_array() || v.size() != 2) Fail(what + " must be a pair of numbers [a, b]");
    return {ParseNumber(v[0], what), ParseNumber(v[1], what)};
}

engine::Color JsonFields::ParseColor(const nlohmann::json& v, const std::string& what) const {
    const std::string s = ParseString(v, what);
    // Seven characters are the # and three hex pairs; nine add a pair for alpha.
    const bool sized = s.size() == 7 || s.size() == 9;
    if (!sized || s[0] != '#') Fail(what + " must be a colour \"#rrggbb\" or \"#rrggbbaa\"");
    // Alpha starts at 1, so a colour without an alpha pair is opaque.
    float channel[4] = {1, 1, 1, 1};
    // Each step takes two digits. For "#ff8000", i runs over 1, 3 and 5 and gives 255/255 = 1,
    // 128/255 = about 0.502 and 0; at i = 7 the loop ends and alpha is still 1.
    for (size_t i = 1, k = 0; i + 1 < s.size(); i += 2, ++k) {
        const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) Fail(what + " \"" + s + "\" is not a hex colour");
        channel[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {channel[0], channel[1], channel[2], channel[3]};
}

std::string JsonFields::String(const char* key) {
    const nlohmann::json* v = Raw(key);
    // Fail throws, so the pointer is not null below.
    if (!v) Fail(std::string("\"") + key + "\" is missing");
    return ParseString(*v, std::string("\"") + key + "\"");
}

std::string JsonFields::String(const char* key, const std::string& fallback) {
    return OptString(key).value_or(fallback);
}

std::optional<std::string> JsonFields::OptString(const char* key) {
    const nlohmann::json* v = Raw(key);
    if (!v) return std::nullopt;
    return ParseString(*v, std::string("\"") + key + "\"");
}

float JsonFields::Number(const char* key, float fallback) {
    return OptNumber(key).value_or(fallback);
}

std::optional<float> JsonFields::OptNumber(const char* key) {
    const nlohmann::json* v = Raw(key);
    if (!v) return std::nullopt;
    return ParseNumber(*v, std::string("\"") + key + "\"");
}

int JsonFields::Int(const char* key, int fallback) {
    const nlohmann::json* v = Raw(key);
    if (!v) return fallback;
    // A number written as 3.0 is a floating-point value in the JSON library and is refused here,
    // although Number would take it.
    if (!v->is_number_integer()) Fail(std::string("\"") + key + "\" must be a whole number");
    const auto i = v->get<int64_t>();
    // Unlike in ParseNumber, the limits themselves are accepted.
    if (i < -1000000 || i > 1000000) Fail(std::string("\"") + key + "\" is out of range");
    return static_cast<int>(i);
}

bool JsonFields::Bool(const char* key, bool fallback) {
    return OptBool(key).value_or(fallback);
}

std::optional<bool> JsonFields::OptBool(const char* key) {
    const nlohmann::json* v = Raw(key);
    if (!v) return std::nullopt;
    // Numbers do not stand in for booleans: 0 and 1 are refused.
    if (!v->is_boolean()) Fail(std::string("\"") + key + "\" must be true or false");
    return v->get<bool>();
}

engine::Vec2 JsonFields::Pair(const char* key, engine::Vec2 fallback) {
    return OptPair(key).value_or(fallback);
}

std::optional<engine::Vec2> JsonFields::OptPair(const char* key) {
    const nlohmann::json* v = Raw(key);
    if (!v) return std::nullopt;
    return ParsePair(*v, std::string("\"") + key + "\"");
}

engine::Color JsonFields::Color(const char* key, engine::Color fallback) {
    return OptColor(key).value_or(fallback);
}

std::optional<engine::Color> JsonFields::OptColor(const char* key) {
    const nlohmann::json* v = Raw(key);
    if (!v) return std::nullopt;
    return ParseColor(*v, std::string("\"") + key + "\"");
}

engine::Ease JsonFields::Ease(const char* key, engine::Ease fallback) {
    const auto value = OptString(key);
    if (!value) return fallback;
    for (const auto& [name, e] : kEases)
        if (*value == name) return e;
    // A misspelt name is an error and does not fall back, so a typing mistake in the data cannot
    // silently change an animation.
    Fail(std::string("unknown ease \"") + *value + "\"");
}

// Turns a misspelt or unsupported field into an error. Keys that start with an underscore are
// exempt, so data may carry notes under them, and an empty key is passed over before its first
// character is looked at.
void JsonFields::CheckAllRead() const {
    for (const auto& [key, value] : object_.items())
        if (!key.empty() && key[0] != '_' && !read_.count(key))
            Fail("unknown field \"" + key + "\"");
}

}  // namespace uikit
