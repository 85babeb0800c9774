// Fills a backend record from a JSON object by walking the record's field list (its Describe
// function, in RecordJson.cpp): each field is checked for type and range as it is read, and
// the first bad one stops the reading with a FieldFault that names its path
// ("Statistics[1].Value"). RecordJson's FromJson catches it, so nothing leaves as an exception.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/BackendError.h"
#include "platform/backend/RecordJson.h"
#include "platform/backend/Records.h"

namespace backend {

// A field that could not be read: where it is and what is wrong with it.
struct FieldFault {
    std::string field;
    std::string problem;
};

// The names an AdActivity is written and read under, in the enumeration's order.
inline constexpr const char* kActivityNames[] = {"Opened", "Closed", "Start", "End"};

class JsonReader;

// Reading and writing share each record's field list (Describe): a record is `Described` when
// it has one.
template <class T>
concept Described = requires(JsonReader& reader, T& record) {
    Describe(reader, record);
};

class JsonReader {
public:
    template <class T>
    using Ref = T&;

    JsonReader(const Json& object, std::string path) : object_(object), path_(std::move(path)) {}

    template <class T>
    void Required(const char* name, T& field) {
        Field(name, field, true);
    }
    // Missing (or null): the field keeps the value it has.
    template <class T>
    void Optional(const char* name, T& field) {
        Field(name, field, false);
    }

    static void Value(const Json& j, std::string& out, const std::string& path);
    static void Value(const Json& j, bool& out, const std::string& path);
    static void Value(const Json& j, int32_t& out, const std::string& path);
    static void Value(const Json& j, int64_t& out, const std::string& path);
    static void Value(const Json& j, AdActivity& out, const std::string& path);
    // A code this build does not know by name (a newer service's) reads as InternalError.
    static void Value(const Json& j, ErrorCode& out, const std::string& path);
    // A free-form body (a player event's): any JSON object.
    static void Value(const Json& j, Json& out, const std::string& path);
    template <class T>
    static void Value(const Json& j, std::optional<T>& out, const std::string& path) {
        T value{};
        Value(j, value, path);
        out = std::move(value);
    }
    template <class T>
    static void Value(const Json& j, std::vector<T>& out, const std::string& path) {
        if (!j.is_array()) throw FieldFault{path, "must be a list"};
        out.clear();
        for (size_t i = 0; i < j.size(); ++i)
            Value(j[i], out.emplace_back(), path + "[" + std::to_string(i) + "]");
    }
    template <class T>
    static void Value(const Json& j, std::map<std::string, T>& out, const std::string& path) {
        if (!j.is_object()) throw FieldFault{path, "must be a JSON object"};
        out.clear();
        for (const auto& [key, value] : j.items()) Value(value, out[key], Join(path, key));
    }
    template <Described T>
    static void Value(const Json& j, T& out, const std::string& path) {
        if (!j.is_object()) throw FieldFault{path, "must be a JSON object"};
        JsonReader reader(j, path);
        Describe(reader, out);
    }

private:
    template <class T>
    void Field(const char* name, T& field, bool required) {
        const std::string path = Join(path_, name);
        const auto it = object_.find(name);
        if (it == object_.end() || (!required && it->is_null())) {
            if (required) throw FieldFault{path, "is missing"};
            return;
        }
        Value(*it, field, path);
    }
    static std::string Join(const std::string& path, const std::string& name);
    static int64_t Integer(const Json& j, int64_t low, int64_t high, const std::string& path);

    const Json& object_;
    std::string path_;
};

}  // namespace backend
