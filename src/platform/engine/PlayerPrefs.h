// Float, integer and text values by key, kept in one JSON file. Every write reaches the disk
// before the call returns (temporary file, flush, rename), so a crash loses nothing; a
// damaged file is logged and read as empty, and is only replaced by the next write.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PlayerPrefs {
public:
    // A preferences file larger than this is damaged, not read.
    static constexpr size_t kMaxBytes = size_t{1} << 20;

    // Loads `path` if it exists. An empty path keeps the values in memory only (tests).
    explicit PlayerPrefs(std::string path = {});

    // Replaces the values with those of a preferences file's text; false (nothing changed)
    // when the text is not a JSON object. Members that are not numbers or text are skipped.
    bool LoadText(std::string_view text);
    // The file text of the current values.
    std::string ToText() const;

    // Numbers keep their kind: GetFloat reads an int value as is, GetInt rounds a float value
    // to the nearest whole number. Text never reads as a number (nor a number as text).
    float GetFloat(const std::string& key, float fallback = 0) const;
    int GetInt(const std::string& key, int fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    bool HasKey(const std::string& key) const;

    // Each returns false (and logs) when the file could not be written.
    bool SetFloat(const std::string& key, float value);
    bool SetInt(const std::string& key, int value);
    bool SetString(const std::string& key, const std::string& value);
    bool DeleteKey(const std::string& key);

    const std::string& path() const { return path_; }

private:
    using Value = std::variant<float, int, std::string>;
    bool Save() const;

    std::string path_;
    std::map<std::string, Value> values_;
};

}  // namespace engine
