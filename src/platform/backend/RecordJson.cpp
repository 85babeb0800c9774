// Every record says its fields once, in a Describe function that both the reader and the writer
// walk, so a field cannot be read under one name and written under another, and a new record
// needs only its field list and one SANDWELL_RECORD_JSON line. The reader checks types and
// ranges as it goes and stops at the first bad field, naming its path (a FieldFault, caught in
// FromJson, so nothing leaves this file as an exception). The file is long because it lists
// the fields of every request and result of the backend; the machinery that walks them is the
// two classes at the top.
//
// Sections: the reader and the writer; accounts; title data and time; user data; statistics
// and leaderboards; inventory; ads; player events; errors; encoding and decoding.

#include "platform/backend/RecordJson.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

namespace backend {

namespace {

// --- the reader and the writer ---

// A field that could not be read: where it is and what is wrong with it.
struct FieldFault {
    std::string field;
    std::string problem;
};

std::string Join(const std::string& path, const std::string& name) {
    return path.empty() ? name : path + "." + name;
}

const char* const kActivityNames[] = {"Opened", "Closed", "Start", "End"};

// A code this build knows by name; an unknown one (a newer service's) reads as InternalError.
bool KnownErrorCode(ErrorCode code) {
    return code == ErrorCode::InternalError || std::strcmp(ErrorName(code), "InternalError") != 0;
}

class JsonReader;

// Reading and writing share each record's field list (Describe, below): a record is
// `Described` when it has one.
template <class T>
concept Described = requires(JsonReader& reader, T& record) {
    Describe(reader, record);
};

// Fills a record from a JSON object, field by field.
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

    static void Value(const Json& j, std::string& out, const std::string& path) {
        if (!j.is_string()) throw FieldFault{path, "must be a text"};
        out = j.get_ref<const std::string&>();
    }
    static void Value(const Json& j, bool& out, const std::string& path) {
        if (!j.is_boolean()) throw FieldFault{path, "must be true or false"};
        out = j.get<bool>();
    }
    static void Value(const Json& j, int32_t& out, const std::string& path) {
        out = static_cast<int32_t>(Integer(j, std::numeric_limits<int32_t>::min(),
                                           std::numeric_limits<int32_t>::max(), path));
    }
    static void Value(const Json& j, int64_t& out, const std::string& path) {
        out = Integer(j, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
                      path);
    }
    static void Value(const Json& j, AdActivity& out, const std::string& path) {
        if (j.is_string())
            for (int i = 0; i < 4; ++i)
                if (j.get_ref<const std::string&>() == kActivityNames[i]) {
                    out = static_cast<AdActivity>(i);
                    return;
                }
        throw FieldFault{path, "must be one of \"Opened\", \"Closed\", \"Start\", \"End\""};
    }
    static void Value(const Json& j, ErrorCode& out, const std::string& path) {
        int32_t code = 0;
        Value(j, code, path);
        out = static_cast<ErrorCode>(code);
        if (!KnownErrorCode(out)) out = ErrorCode::InternalError;
    }
    // A free-form body (a player event's): any JSON object.
    static void Value(const Json& j, Json& out, const std::string& path) {
        if (!j.is_object()) throw FieldFault{path, "must be a JSON object"};
        out = j;
    }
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
    static int64_t Integer(const Json& j, int64_t low, int64_t high, const std::string& path) {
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

    const Json& object_;
    std::string path_;
};

// Builds the JSON object of a record, field by field.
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

// The field lists. Ref<V, T> is T& when reading and const T& when writing.
template <class V, class T>
using Ref = typename V::template Ref<T>;

// --- accounts ---

template <class V>
void Describe(V& v, Ref<V, LoginWithCustomIDRequest> r) {
    v.Required("TitleId", r.TitleId);
    v.Required("CustomId", r.CustomId);
    v.Optional("CreateAccount", r.CreateAccount);
    v.Optional("GetUserAccountInfo", r.GetUserAccountInfo);
}
template <class V>
void Describe(V& v, Ref<V, EntityKey> r) {
    v.Required("Id", r.Id);
    v.Required("Type", r.Type);
}
template <class V>
void Describe(V& v, Ref<V, UserTitleInfo> r) {
    v.Optional("DisplayName", r.DisplayName);
    v.Required("Created", r.Created);
}
template <class V>
void Describe(V& v, Ref<V, UserAccountInfo> r) {
    v.Required("PlayFabId", r.PlayFabId);
    v.Required("Created", r.Created);
    v.Required("CustomId", r.CustomId);
    v.Required("TitleInfo", r.TitleInfo);
}
template <class V>
void Describe(V& v, Ref<V, LoginResult> r) {
    v.Required("SessionTicket", r.SessionTicket);
    v.Required("PlayFabId", r.PlayFabId);
    v.Required("NewlyCreated", r.NewlyCreated);
    v.Required("Entity", r.Entity);
    v.Optional("LastLoginTime", r.LastLoginTime);
    v.Optional("AccountInfo", r.AccountInfo);
}
template <class V>
void Describe(V& v, Ref<V, UpdateUserTitleDisplayNameRequest> r) {
    v.Required("DisplayName", r.DisplayName);
}
template <class V>
void Describe(V& v, Ref<V, UpdateUserTitleDisplayNameResult> r) {
    v.Required("DisplayName", r.DisplayName);
}

// --- title data and time ---

template <class V>
void Describe(V& v, Ref<V, GetTitleDataRequest> r) {
    v.Optional("Keys", r.Keys);
}
template <class V>
void Describe(V& v, Ref<V, GetTitleDataResult> r) {
    v.Required("Data", r.Data);
}
template <class V>
void Describe(V&, Ref<V, GetTimeRequest>) {}
template <class V>
void Describe(V& v, Ref<V, GetTimeResult> r) {
    v.Required("Time", r.Time);
}

// --- user data ---

template <class V>
void Describe(V& v, Ref<V, UserDataRecord> r) {
    v.Required("Value", r.Value);
    v.Required("LastUpdated", r.LastUpdated);
}
template <class V>
void Describe(V& v, Ref<V, GetUserDataRequest> r) {
    v.Optional("Keys", r.Keys);
}
template <class V>
void Describe(V& v, Ref<V, GetUserDataResult> r) {
    v.Required("Data", r.Data);
    v.Required("DataVersion", r.DataVersion);
}
template <class V>
void Describe(V& v, Ref<V, UpdateUserDataRequest> r) {
    v.Optional("Data", r.Data);
    v.Optional("KeysToRemove", r.KeysToRemove);
    v.Optional("RequestId", r.RequestId);
}
template <class V>
void Describe(V& v, Ref<V, UpdateUserDataResult> r) {
    v.Required("DataVersion", r.DataVersion);
}

// --- statistics and leaderboards ---

template <class V>
void Describe(V& v, Ref<V, StatisticUpdate> r) {
    v.Required("StatisticName", r.StatisticName);
    v.Required("Value", r.Value);
}
template <class V>
void Describe(V& v, Ref<V, UpdatePlayerStatisticsRequest> r) {
    v.Required("Statistics", r.Statistics);
    v.Optional("RequestId", r.RequestId);
}
template <class V>
void Describe(V&, Ref<V, UpdatePlayerStatisticsResult>) {}
template <class V>
void Describe(V& v, Ref<V, StatisticValue> r) {
    v.Required("StatisticName", r.StatisticName);
    v.Required("Value", r.Value);
    v.Required("Version", r.Version);
}
template <class V>
void Describe(V& v, Ref<V, GetPlayerStatisticsRequest> r) {
    v.Optional("StatisticNames", r.StatisticNames);
}
template <class V>
void Describe(V& v, Ref<V, GetPlayerStatisticsResult> r) {
    v.Required("Statistics", r.Statistics);
}
template <class V>
void Describe(V& v, Ref<V, PlayerLeaderboardEntry> r) {
    v.Required("PlayFabId", r.PlayFabId);
    v.Required("DisplayName", r.DisplayName);
    v.Required("StatValue", r.StatValue);
    v.Required("Position", r.Position);
}
template <class V>
void Describe(V& v, Ref<V, GetLeaderboardRequest> r) {
    v.Required("StatisticName", r.StatisticName);
    v.Required("StartPosition", r.StartPosition);
    v.Optional("MaxResultsCount", r.MaxResultsCount);
}
template <class V>
void Describe(V& v, Ref<V, GetLeaderboardResult> r) {
    v.Required("Leaderboard", r.Leaderboard);
    v.Required("Version", r.Version);
}
template <class V>
void Describe(V& v, Ref<V, GetLeaderboardAroundPlayerRequest> r) {
    v.Required("StatisticName", r.StatisticName);
    v.Optional("MaxResultsCount", r.MaxResultsCount);
}
template <class V>
void Describe(V& v, Ref<V, GetLeaderboardAroundPlayerResult> r) {
    v.Required("Leaderboard", r.Leaderboard);
    v.Required("Version", r.Version);
}

// --- inventory ---

template <class V>
void Describe(V& v, Ref<V, ItemInstance> r) {
    v.Required("ItemId", r.ItemId);
    v.Required("ItemInstanceId", r.ItemInstanceId);
    v.Required("ItemClass", r.ItemClass);
    v.Required("DisplayName", r.DisplayName);
    v.Optional("RemainingUses", r.RemainingUses);
    v.Optional("UsesIncrementedBy", r.UsesIncrementedBy);
    v.Required("PurchaseDate", r.PurchaseDate);
}
template <class V>
void Describe(V&, Ref<V, GetUserInventoryRequest>) {}
template <class V>
void Describe(V& v, Ref<V, GetUserInventoryResult> r) {
    v.Required("Inventory", r.Inventory);
    v.Required("VirtualCurrency", r.VirtualCurrency);
}
template <class V>
void Describe(V& v, Ref<V, ConsumeItemRequest> r) {
    v.Required("ItemInstanceId", r.ItemInstanceId);
    v.Required("ConsumeCount", r.ConsumeCount);
    v.Optional("RequestId", r.RequestId);
}
template <class V>
void Describe(V& v, Ref<V, ConsumeItemResult> r) {
    v.Required("ItemInstanceId", r.ItemInstanceId);
    v.Required("RemainingUses", r.RemainingUses);
}
template <class V>
void Describe(V& v, Ref<V, ConsumeItemsRequest> r) {
    v.Required("Items", r.Items);
    v.Optional("Data", r.Data);
    v.Optional("RequestId", r.RequestId);
}
template <class V>
void Describe(V& v, Ref<V, ConsumeItemsResult> r) {
    v.Required("Items", r.Items);
    v.Optional("DataVersion", r.DataVersion);
}
template <class V>
void Describe(V& v, Ref<V, UnlockContainerItemRequest> r) {
    v.Required("ContainerItemId", r.ContainerItemId);
    v.Optional("RequestId", r.RequestId);
}
template <class V>
void Describe(V& v, Ref<V, UnlockContainerInstanceRequest> r) {
    v.Required("ContainerItemInstanceId", r.ContainerItemInstanceId);
    v.Optional("RequestId", r.RequestId);
}
template <class V>
void Describe(V& v, Ref<V, UnlockContainerItemResult> r) {
    v.Required("UnlockedItemInstanceId", r.UnlockedItemInstanceId);
    v.Required("GrantedItems", r.GrantedItems);
    v.Required("VirtualCurrency", r.VirtualCurrency);
}

// --- ads ---

template <class V>
void Describe(V& v, Ref<V, AdPlacementDetails> r) {
    v.Required("AdUnitId", r.AdUnitId);
    v.Required("PlacementId", r.PlacementId);
    v.Required("PlacementName", r.PlacementName);
    v.Required("RewardId", r.RewardId);
    v.Required("RewardName", r.RewardName);
    v.Required("RewardDescription", r.RewardDescription);
    v.Optional("PlacementViewsRemaining", r.PlacementViewsRemaining);
    v.Optional("PlacementViewsResetMinutes", r.PlacementViewsResetMinutes);
}
template <class V>
void Describe(V& v, Ref<V, GetAdPlacementsRequest> r) {
    v.Required("AppId", r.AppId);
}
template <class V>
void Describe(V& v, Ref<V, GetAdPlacementsResult> r) {
    v.Required("AdPlacements", r.AdPlacements);
}
template <class V>
void Describe(V& v, Ref<V, ReportAdActivityRequest> r) {
    v.Required("PlacementId", r.PlacementId);
    v.Required("RewardId", r.RewardId);
    v.Required("Activity", r.Activity);
    v.Optional("RequestId", r.RequestId);
}
template <class V>
void Describe(V&, Ref<V, ReportAdActivityResult>) {}
template <class V>
void Describe(V& v, Ref<V, RewardAdActivityRequest> r) {
    v.Required("PlacementId", r.PlacementId);
    v.Required("RewardId", r.RewardId);
    v.Optional("RequestId", r.RequestId);
}
template <class V>
void Describe(V& v, Ref<V, AdRewardResults> r) {
    v.Required("GrantedItems", r.GrantedItems);
    v.Required("IncrementedStatistics", r.IncrementedStatistics);
}
template <class V>
void Describe(V& v, Ref<V, RewardAdActivityResult> r) {
    v.Required("AdActivityEventId", r.AdActivityEventId);
    v.Required("PlacementId", r.PlacementId);
    v.Required("PlacementName", r.PlacementName);
    v.Optional("PlacementViewsRemaining", r.PlacementViewsRemaining);
    v.Required("RewardResults", r.RewardResults);
}

// --- player events ---

template <class V>
void Describe(V& v, Ref<V, WritePlayerEventRequest> r) {
    v.Required("EventName", r.EventName);
    v.Optional("Body", r.Body);
}
template <class V>
void Describe(V& v, Ref<V, WriteEventResponse> r) {
    v.Required("EventId", r.EventId);
}

// --- errors ---

template <class V>
void Describe(V& v, Ref<V, BackendError> r) {
    v.Required("code", r.HttpCode);
    v.Required("error", r.ErrorName);
    v.Required("errorCode", r.Error);
    v.Required("errorMessage", r.ErrorMessage);
    v.Optional("errorDetails", r.ErrorDetails);
}

BackendError Refused(const FieldFault& fault) {
    if (fault.field.empty())
        return BackendError::Make(ErrorCode::InvalidParams, "the body " + fault.problem);
    BackendError error = BackendError::Make(ErrorCode::InvalidParams,
                                            "the field " + fault.field + " " + fault.problem);
    error.ErrorDetails[fault.field].push_back(fault.problem);
    return error;
}

}  // namespace

// --- encoding and decoding ---

template <class Record>
Json ToJson(const Record& record) {
    return JsonWriter::Value(record);
}

template <class Record>
Outcome<Record> FromJson(const Json& json) {
    Outcome<Record> outcome;
    try {
        Record record{};
        JsonReader::Value(json, record, "");
        outcome.result = std::move(record);
    } catch (const FieldFault& fault) {
        outcome.error = Refused(fault);
    } catch (const std::exception& e) {  // memory running out on a huge document
        outcome.error = BackendError::Make(ErrorCode::InvalidParams,
                                           std::string("the body could not be read: ") + e.what());
    }
    return outcome;
}

std::string DumpJson(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

#define SANDWELL_RECORD_JSON(Record)             \
    template Json ToJson<Record>(const Record&); \
    template Outcome<Record> FromJson<Record>(const Json&);

SANDWELL_RECORD_JSON(LoginWithCustomIDRequest)
SANDWELL_RECORD_JSON(EntityKey)
SANDWELL_RECORD_JSON(UserTitleInfo)
SANDWELL_RECORD_JSON(UserAccountInfo)
SANDWELL_RECORD_JSON(LoginResult)
SANDWELL_RECORD_JSON(UpdateUserTitleDisplayNameRequest)
SANDWELL_RECORD_JSON(UpdateUserTitleDisplayNameResult)
SANDWELL_RECORD_JSON(GetTitleDataRequest)
SANDWELL_RECORD_JSON(GetTitleDataResult)
SANDWELL_RECORD_JSON(GetTimeRequest)
SANDWELL_RECORD_JSON(GetTimeResult)
SANDWELL_RECORD_JSON(UserDataRecord)
SANDWELL_RECORD_JSON(GetUserDataRequest)
SANDWELL_RECORD_JSON(GetUserDataResult)
SANDWELL_RECORD_JSON(UpdateUserDataRequest)
SANDWELL_RECORD_JSON(UpdateUserDataResult)
SANDWELL_RECORD_JSON(StatisticUpdate)
SANDWELL_RECORD_JSON(UpdatePlayerStatisticsRequest)
SANDWELL_RECORD_JSON(UpdatePlayerStatisticsResult)
SANDWELL_RECORD_JSON(StatisticValue)
SANDWELL_RECORD_JSON(GetPlayerStatisticsRequest)
SANDWELL_RECORD_JSON(GetPlayerStatisticsResult)
SANDWELL_RECORD_JSON(PlayerLeaderboardEntry)
SANDWELL_RECORD_JSON(GetLeaderboardRequest)
SANDWELL_RECORD_JSON(GetLeaderboardResult)
SANDWELL_RECORD_JSON(GetLeaderboardAroundPlayerRequest)
SANDWELL_RECORD_JSON(GetLeaderboardAroundPlayerResult)
SANDWELL_RECORD_JSON(ItemInstance)
SANDWELL_RECORD_JSON(GetUserInventoryRequest)
SANDWELL_RECORD_JSON(GetUserInventoryResult)
SANDWELL_RECORD_JSON(ConsumeItemRequest)
SANDWELL_RECORD_JSON(ConsumeItemResult)
SANDWELL_RECORD_JSON(ConsumeItemsRequest)
SANDWELL_RECORD_JSON(ConsumeItemsResult)
SANDWELL_RECORD_JSON(UnlockContainerItemRequest)
SANDWELL_RECORD_JSON(UnlockContainerInstanceRequest)
SANDWELL_RECORD_JSON(UnlockContainerItemResult)
SANDWELL_RECORD_JSON(AdPlacementDetails)
SANDWELL_RECORD_JSON(GetAdPlacementsRequest)
SANDWELL_RECORD_JSON(GetAdPlacementsResult)
SANDWELL_RECORD_JSON(ReportAdActivityRequest)
SANDWELL_RECORD_JSON(ReportAdActivityResult)
SANDWELL_RECORD_JSON(RewardAdActivityRequest)
SANDWELL_RECORD_JSON(AdRewardResults)
SANDWELL_RECORD_JSON(RewardAdActivityResult)
SANDWELL_RECORD_JSON(WritePlayerEventRequest)
SANDWELL_RECORD_JSON(WriteEventResponse)
SANDWELL_RECORD_JSON(BackendError)

#undef SANDWELL_RECORD_JSON

}  // namespace backend
