#include "platform/backend/JsonReader.h"

#include <cstring>
#include <limits>

namespace backend {

namespace {

bool KnownErrorCode(ErrorCode code) {
    return code == ErrorCode::InternalError || std::strcmp(ErrorName(code), "InternalError") != 0;
}

}  // namespace

void JsonReader::Value(const Json& j, std::string& out, const std::string& path) {
    if (!j.is_string()) throw FieldFault{path, "must be a text"};
    out = j.get_ref<const std::string&>();
}

void JsonReader::Value(const Json& j, bool& out, const std::string& path) {
    if (!j.is_boolean()) throw FieldFault{path, "must be true or false"};
    out = j.get<bool>();
}

void JsonReader::Value(const Json& j, int32_t& out, const std::string& path) {
    out = static_cast<int32_t>(Integer(j, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max(), path));
}

void JsonReader::Value(const Json& j, int64_t& out, const std::string& path) {
    out = Integer(j, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), path);
}

void JsonReader::Value(const Json& j, AdActivity& out, const std::string& path) {
    if (j.is_string())
        for (int i = 0; i < 4; ++i)
            if (j.get_ref<const std::string&>() == kActivityNames[i]) {
                out = static_cast<AdActivity>(i);
                return;
            }
    throw FieldFault{path, "must be one of \"Opened\", \"Closed\", \"Start\", \"End\""};
}

void JsonReader::Value(const Json& j, ErrorCode& out, const std::string& path) {
    int32_t code = 0;
    Value(j, code, path);
    out = static_cast<ErrorCode>(code);
    if (!KnownErrorCode(out)) out = ErrorCode::InternalError;
}

void JsonReader::Value(const Json& j, Json& out, const std::string& path) {
    if (!j.is_object()) throw FieldFault{path, "must be a JSON object"};
    out = j;
}

std::string JsonReader::Join(const std::string& path, const std::string& name) {
    return path.empty() ? name : path + "." + name;
}

int64_t JsonReader::Integer(const Json& j, int64_t low, int64_t high, const std::string& path) {
    if (j.is_number_unsigned()) {
        const uint64_t value = j.get<uint64_t>();
        if (value <= static_cast<uint64_t>(high)) return static_cast<int64_t>(value);
    } else if (j.is_number_integer()) {
        const int64_t value = j.get<int64_t>();
        if (value >= low && value <= high) return value;
    }
    throw FieldFault{path, "must be a whole number from " + std::to_string(low) + " to " +
                               std::to_string(high)};
}

}  // namespace backend
