// Every record says its fields once, in a Describe function that both the reader and the writer
// (JsonReader, JsonWriter) walk, so a field cannot be read under one name and written under
// another, and a new record needs only its field list and one SANDWELL_RECORD_JSON line. The
// reader checks types and ranges as it goes and stops at the first bad field, naming its path
// (a FieldFault, caught in FromJson, so nothing leaves this file as an exception). The file is
// long because it lists the fields of every request and result of the backend.
//
// Sections: accounts; title data and time; user data; statistics and leaderboards; inventory;
// ads; player events; errors; encoding and decoding.

#include "platform/backend/RecordJson.h"

#include <optional>

#include "platform/backend/JsonReader.h"
#include "platform/backend/JsonWriter.h"

namespace backend {

// The field lists stand beside the records in namespace backend, where the reader and the
// writer find them by argument lookup. Ref<V, T> is T& when reading and const T& when writing.
template <class V, class T>
using Ref = typename V::template Ref<T>;

// --- accounts ---

template <class V>
void Describe(V& v, Ref<V, LoginWithCustomIDRequest> r) {
    // V is deduced from the first argument alone and the type of r follows from it, so the record
    // passed in decides which of these overloads runs. The quoted names are what the JSON holds:
    // renaming a member leaves them unchanged, while changing a string changes reading and writing
    // together. Fields are visited in the order listed, so when several are bad, the earliest one
    // is reported.
    v.Required("TitleId", r.TitleId);
    v.Required("CustomId", r.CustomId);
    // On writing, Optional leaves a name out only for an empty std::optional or an empty map. A
    // field of another type, a plain bool for instance, is written even when it holds false.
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
    // A field whose type has its own Describe is written as a nested object, built by a second
    // JsonWriter and then stored under this name.
    v.Required("TitleInfo", r.TitleInfo);
}
template <class V>
void Describe(V& v, Ref<V, LoginResult> r) {
    v.Required("SessionTicket", r.SessionTicket);
    v.Required("PlayFabId", r.PlayFabId);
    v.Required("NewlyCreated", r.NewlyCreated);
    v.Required("Entity", r.Entity);
    // The two calls differ for an empty std::optional: Required would write the name with null,
    // Optional writes no name at all.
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
    // An empty std::vector still counts as present to the writer and comes out as []. Only a
    // std::optional around the list can leave the name out.
    v.Optional("Keys", r.Keys);
}
template <class V>
void Describe(V& v, Ref<V, GetTitleDataResult> r) {
    // Required does not test for emptiness, so an empty map is written as {} under its name.
    v.Required("Data", r.Data);
}
// A record without fields still needs its list, because JsonWriter::Value calls Describe on every
// record. The writer starts from Json::object(), so the result is {} and not null.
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
    // Optional, where GetUserDataResult has its Data as Required: an empty map would be dropped
    // from this request but written as {} in that result.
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
    // A std::vector of records becomes a JSON array in the same order, each entry walked through
    // its own Describe. Two StatisticUpdate entries give two objects, each with a StatisticName
    // and a Value.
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
    // A member that is not listed in its Describe is neither read nor written, and the compiler
    // does not point it out, so a new member of a record needs a line in its list too.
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
    // Optional here but Required in ConsumeItemResult, so an instance can be written without a
    // count of uses, while the result of consuming always names one.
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
    // Optional like Data in the request above; UpdateUserDataResult has the same name as Required.
    v.Optional("DataVersion", r.DataVersion);
}
template <class V>
void Describe(V& v, Ref<V, UnlockContainerItemRequest> r) {
    v.Required("ContainerItemId", r.ContainerItemId);
    v.Optional("RequestId", r.RequestId);
}
template <class V>
void Describe(V& v, Ref<V, UnlockContainerInstanceRequest> r) {
    // The name differs from the ContainerItemId of UnlockContainerItemRequest, so the two requests
    // cannot share one field list.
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
    // The writer tests has_value(), not the number: a std::optional holding 0 is written as 0, and
    // only an empty one leaves the name out.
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
    // An AdActivity is written as text, looked up in kActivityNames by the enum's number, so that
    // table and the enum must keep the same order.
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
    // Both lists are Required, so a reward that grants nothing still shows [] for an empty
    // std::vector.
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
    // Body is a plain Json value, which the writer always takes as present, so the name is written
    // even when the value is null. PlayerEvents::Write then accepts only an object.
    v.Optional("Body", r.Body);
}
template <class V>
void Describe(V& v, Ref<V, WriteEventResponse> r) {
    v.Required("EventId", r.EventId);
}

// --- errors ---

template <class V>
void Describe(V& v, Ref<V, BackendError> r) {
    // The JSON names here are not the member names: HttpCode goes under code, ErrorName under
    // error and Error under errorCode. Take care not to swap the last two when editing.
    v.Required("code", r.HttpCode);
    v.Required("error", r.ErrorName);
    // The writer sends an ErrorCode as its number, cast to int32_t, so renumbering the enum
    // changes what the other side receives.
    v.Required("errorCode", r.Error);
    v.Required("errorMessage", r.ErrorMessage);
    v.Optional("errorDetails", r.ErrorDetails);
}

namespace {

// Turns a reader's fault into an InvalidParams error. The problem is worded to complete a
// sentence: field "Keys" with problem "is not a list" gives the message "the field Keys is not a
// list", and the same problem is filed in ErrorDetails under "Keys".
BackendError Refused(const FieldFault& fault) {
    // A fault without a field path concerns the body as a whole, so the message names the body and
    // there is no field to file a detail under.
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
    // Value picks its overload by type; for a record that means a fresh JsonWriter, one walk of
    // the field list, and the finished object moved out.
    return JsonWriter::Value(record);
}

// Sets exactly one of result and error when it returns, so ok() tells a caller which one to read.
template <class Record>
Outcome<Record> FromJson(const Json& json) {
    Outcome<Record> outcome;
    try {
        // Value-initialised, so a number or bool without a default of its own starts at zero or
        // false instead of an indeterminate value if the reader leaves it alone.
        Record record{};
        JsonReader::Value(json, record, "");
        // Reached only when the whole walk succeeded. The record stays local until then, so a
        // fault halfway through never hands out a partly filled one.
        outcome.result = std::move(record);
    } catch (const FieldFault& fault) {
        outcome.error = Refused(fault);
    } catch (const std::exception& e) {  // memory running out on a huge document
        // Other standard exceptions also become InvalidParams, with e.what() as the only trace of
        // the cause.
        outcome.error = BackendError::Make(ErrorCode::InvalidParams,
                                           std::string("the body could not be read: ") + e.what());
    }
    return outcome;
}

std::string DumpJson(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The bodies of ToJson and FromJson are visible in this source file alone, so each record needs
// these explicit instantiations for other files to link against. Leaving a record out shows up as
// an unresolved symbol at link time, not as a compile error here. Each line also makes the
// compiler check that record's field list against both the reader and the writer.
#define SANDWELL_RECORD_JSON(Record)             \
    template Json ToJson<Record>(const Record&); \
    template Outcome<Record> FromJson<Record>(const Json&);

// The lines follow the order of the field lists above, which makes a forgotten record easy to
// spot. A record that appears only inside others is written through its Describe without a line;
// the line is what lets other files call ToJson or FromJson on it directly.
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
