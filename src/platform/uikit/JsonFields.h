// Reads the fields of one JSON object of a package file, with the errors a designer needs:
// each names the file and the element ("components/A.json: children[2] \"Bg\": ..."). A field
// of the wrong type, or a field the reader was never asked for (a misspelling), is an error;
// fields starting with "_" are notes and ignored. Errors are thrown as PackageError, which
// the package loader turns into its one message.
#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/engine/Ease.h"
#include "platform/engine/Math.h"

namespace uikit {

class PackageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A name as messages show it: in double quotes.
inline std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

class JsonFields {
public:
    // `where` names the object in messages.
    JsonFields(const nlohmann::json& object, std::string where);

    [[noreturn]] void Fail(const std::string& what) const;
    const std::string& where() const { return where_; }
    bool Has(const char* key) const;
    // The raw value (marked as read); null when absent.
    const nlohmann::json* Raw(const char* key);

    std::string String(const char* key);  // required
    std::string String(const char* key, const std::string& fallback);
    std::optional<std::string> OptString(const char* key);
    float Number(const char* key, float fallback);
    std::optional<float> OptNumber(const char* key);
    int Int(const char* key, int fallback);
    bool Bool(const char* key, bool fallback);
    std::optional<bool> OptBool(const char* key);
    engine::Vec2 Pair(const char* key, engine::Vec2 fallback);
    std::optional<engine::Vec2> OptPair(const char* key);
    engine::Color Color(const char* key, engine::Color fallback);
    std::optional<engine::Color> OptColor(const char* key);
    template <class E>
    E Enum(const char* key, std::initializer_list<std::pair<const char*, E>> names, E fallback);
    engine::Ease Ease(const char* key, engine::Ease fallback);

    // Fails on any field that was not read.
    void CheckAllRead() const;

    // Value parsers shared with other readers (`what` names the value in messages).
    engine::Vec2 ParsePair(const nlohmann::json& v, const std::string& what) const;
    engine::Color ParseColor(const nlohmann::json& v, const std::string& what) const;
    float ParseNumber(const nlohmann::json& v, const std::string& what) const;
    std::string ParseString(const nlohmann::json& v, const std::string& what) const;

private:
    const nlohmann::json& object_;
    std::string where_;
    std::set<std::string> read_;
};

template <class E>
E JsonFields::Enum(const char* key, std::initializer_list<std::pair<const char*, E>> names,
                   E fallback) {
    const auto value = OptString(key);
    if (!value) return fallback;
    std::string known;
    for (const auto& [name, e] : names) {
        if (*value == name) return e;
        known += known.empty() ? "" : ", ";
        known += name;
    }
    Fail(std::string("unknown ") + key + " \"" + *value + "\" (known: " + known + ")");
}

}  // namespace uikit
