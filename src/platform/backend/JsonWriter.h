// Builds the JSON object of a backend record by walking the record's field list (its Describe
// function, in RecordJson.cpp), the same list JsonReader walks, so a field is written under
// the name it is read under. Every field is written, except an optional field or a map that
// is empty.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/JsonReader.h"

namespace backend {

class JsonWriter {
public:
    template <class T>
    using Ref = const T&;

    template <class T>
    void Required(const char* name, const T& field) {
        out_[name] = Value(field);
    }
    // An empty std::optional or map is left out.
    template <class T>
    void Optional(const char* name, const T& field) {
        if (Present(field)) out_[name] = Value(field);
    }
    Json Take() { return std::move(out_); }

    static Json Value(const std::string& s) { return s; }
    static Json Value(bool b) { return b; }
    static Json Value(int32_t n) { return n; }
    static Json Value(int64_t n) { return n; }
    static Json Value(AdActivity a) { return kActivityNames[static_cast<int>(a)]; }
    static Json Value(ErrorCode code) { return static_cast<int32_t>(code); }
    static Json Value(const Json& j) { return j; }
    template <class T>
    static Json Value(const std::optional<T>& value) {
        return value ? Value(*value) : Json(nullptr);
    }
    template <class T>
    static Json Value(const std::vector<T>& list) {
        Json out = Json::array();
        for (const T& entry : list) out.push_back(Value(entry));
        return out;
    }
    template <class T>
    static Json Value(const std::map<std::string, T>& map) {
        Json out = Json::object();
        for (const auto& [key, value] : map) out[key] = Value(value);
        return out;
    }
    template <Described T>
    static Json Value(const T& record) {
        JsonWriter writer;
        Describe(writer, record);
        return writer.Take();
    }

private:
    template <class T>
    static bool Present(const T&) {
        return true;
    }
    template <class T>
    static bool Present(const std::optional<T>& value) {
        return value.has_value();
    }
    template <class T>
    static bool Present(const std::map<std::string, T>& map) {
        return !map.empty();
    }

    Json out_ = Json::object();
};

}  // namespace backend
