/*
 * Keeps settings as int, float or string values in memory and mirrors them to a JSON file. The
 * constructor loads the file through LoadText; each setter changes the map and then has Save
 * rewrite the whole file from ToText. An unreadable file leaves the map empty and stays on disk
 * until the next change is saved.
 */
#include "platform/engine/PlayerPrefs.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// A float read as a whole number rounds to the nearest one, kept inside the int range.
int ToInt(float v, int fallback) {
    // clamp would let NaN through, and casting NaN to int is undefined.
    if (std::isnan(v)) return fallback;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    // Works in double, which holds both int limits exactly; as a float, 2147483647 would become
    // 2147483648 and overflow the cast. So 2.5 gives 3, and 3e9 gives 2147483647.
    return static_cast<int>(std::clamp(std::round(double{v}), lo, hi));
}

}  // namespace

PlayerPrefs::PlayerPrefs(std::string path) : path_(std::move(path)) {
    if (path_.empty()) return;
    std::error_code ec;
    // A missing file is a normal first start and gives no warning. The error_code overload reports
    // trouble as false instead of throwing.
    if (!std::filesystem::exists(path_, ec)) return;
    std::string why;
    const auto bytes = ReadFileBytes(path_, kMaxBytes, &why);
    if (bytes && !LoadText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())))
        why = "it is not a JSON object";
    // An empty why stands for success.
    if (!why.empty()) Log::Warning("PlayerPrefs: cannot read " + path_ + " (" + why + "), starting empty");
}

// The false argument makes a syntax error yield a discarded value, which is not an object, instead
// of an exception. The old values are cleared only after that test, so bad text leaves them as
// they were.
bool PlayerPrefs::LoadText(std::string_view text) {
    const Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (!doc.is_object()) return false;
    values_.clear();
    for (const auto& [key, value] : doc.items()) {
        // The range is tested in double, where a large number cannot wrap: 3000000000 does not fit
        // an int and is kept as a float.
        if (value.is_number_integer()) {
            // Whole numbers this class wrote are ints; larger ones can only be hand edits.
            const auto n = value.get<double>();
            if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
                values_[key] = value.get<int>();
            else
                values_[key] = static_cast<float>(n);
        } else if (value.is_number()) {
            // A hand-edited number beyond the float range reads as the nearest float.
            const double d = value.get<double>();
            constexpr double kMax = std::numeric_limits<float>::max();
            values_[key] = static_cast<float>(std::clamp(d, -kMax, kMax));
        } else if (value.is_string()) {
            // Other kinds, such as true, null or nested objects, are skipped, so the next Save
            // writes the file without them.
            values_[key] = value.get<std::string>();
        }
    }
    return true;
}

std::string PlayerPrefs::ToText() const {
    Json doc = Json::object();
    for (const auto& [key, value] : values_)
        std::visit([&doc, &k = key](const auto& v) { doc[k] = v; }, value);
    // Invalid UTF-8 in a text value is written replaced, never thrown on.
    return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// A stored int is converted, and above 16777216 it may round to a neighbouring float. Text is
// never parsed as a number; it gives the fallback.
float PlayerPrefs::GetFloat(const std::string& key, float fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const float* f = std::get_if<float>(&it->second)) return *f;
    if (const int* i = std::get_if<int>(&it->second)) return static_cast<float>(*i);
    return fallback;
}

int PlayerPrefs::GetInt(const std::string& key, int fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const int* i = std::get_if<int>(&it->second)) return *i;
    // A stored float goes through ToInt, so NaN gives the fallback too.
    if (const float* f = std::get_if<float>(&it->second)) return ToInt(*f, fallback);
    return fallback;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const std::string* s = std::get_if<std::string>(&it->second)) return *s;
    return fallback;
}

bool PlayerPrefs::HasKey(const std::string& key) const {
    return values_.count(key) > 0;
}

// The new value stands in memory even when saving fails; false means only that it did not reach
// the disk. The other setters work the same way.
bool PlayerPrefs::SetFloat(const std::string& key, float value) {
    values_[key] = value;
    return Save();
}

bool PlayerPrefs::SetInt(const std::string& key, int value) {
    values_[key] = value;
    return Save();
}

bool PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    return Save();
}

bool PlayerPrefs::DeleteKey(const std::string& key) {
    // Nothing changes for a missing key, and a damaged file stays for inspection.
    if (values_.erase(key) == 0) return true;
    return Save();
}

bool PlayerPrefs::Save() const {
    // Without a path the preferences live in memory only, and that counts as success.
    if (path_.empty()) return true;
    const std::string text = ToText();
    if (WriteFileAtomic(path_, text.data(), text.size())) return true;
    Log::Error("PlayerPrefs: cannot write " + path_);
    return false;
}

}  // namespace engine
