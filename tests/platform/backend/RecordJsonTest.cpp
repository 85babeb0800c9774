#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/backend/RecordJson.h"

namespace backendtest {
namespace {

using namespace backend;

// Every record with each of its fields set to a value that is not its default, and the
// JSON it must have: encoding gives that JSON, and decoding it and encoding again gives it
// back, so a field that either direction misses shows up.
struct RoundTrip {
    const char* name;
    std::function<Json()> encode;
    std::function<std::optional<Json>(const Json&)> decodeAndEncode;
    const char* json;
};

template <class Record>
RoundTrip Case(const char* name, Record sample, const char* json) {
    return {name, [sample] { return ToJson(sample); },
            [](const Json& j) -> std::optional<Json> {
                Outcome<Record> decoded = FromJson<Record>(j);
                if (!decoded.ok()) return std::nullopt;
                return ToJson(*decoded.result);
            },
            json};
}

ItemInstance Item(const char* id) {
    return {id, std::string(id) + "-i", "skill", "Bomb", 3, 2, 1700000000000};
}
const char* const kItemJson =
    R"({"ItemId":"%","ItemInstanceId":"%-i","ItemClass":"skill","DisplayName":"Bomb","RemainingUses":3,)"
    R"("UsesIncrementedBy":2,"PurchaseDate":1700000000000})";

std::string WithItem(std::string json, const char* id) {
    std::string item = kItemJson;
    for (size_t at; (at = item.find('%')) != std::string::npos;) item.replace(at, 1, id);
    return json.replace(json.find("ITEM"), 4, item);
}

std::vector<RoundTrip> Cases() {
    static const std::string unlock = WithItem(
        R"({"UnlockedItemInstanceId":"c-1","GrantedItems":[ITEM],"VirtualCurrency":{"GO":5}})",
        "10003");
    static const std::string inventory =
        WithItem(R"({"Inventory":[ITEM],"VirtualCurrency":{"GO":7}})", "10001");
    static const std::string reward = WithItem(
        R"({"AdActivityEventId":"e1","PlacementId":"p1","PlacementName":"Gift","PlacementViewsRemaining":4,)"
        R"("RewardResults":{"GrantedItems":[ITEM],"IncrementedStatistics":{"count_ad_new_gift_times":1}}})",
        "20001");
    WritePlayerEventRequest event{"VORNE_GAME_END", Json::object()};
    event.Body["VORNE_GAME_END_score"] = 880;
    event.Body["VORNE_GAME_END_Zen"] = "False";
    event.Body["A_first_after"] = Json::array({1, {{"x", nullptr}}});
    BackendError error = BackendError::Make(ErrorCode::NoRemainingUses, "no uses left");
    error.ErrorDetails["ConsumeCount"] = {"3", "more than held"};

    return {
        Case(
            "LoginWithCustomIDRequest", LoginWithCustomIDRequest{"5A7D1", "tap-1", true, true},
            R"({"TitleId":"5A7D1","CustomId":"tap-1","CreateAccount":true,"GetUserAccountInfo":true})"),
        Case("LoginResult",
             LoginResult{"ticket",
                         "P1",
                         true,
                         {"E1", "title_player_account"},
                         1700000000001,
                         UserAccountInfo{"P1", 1700000000002, "tap-1", {"Sandy", 1700000000003}}},
             R"({"SessionTicket":"ticket","PlayFabId":"P1","NewlyCreated":true,)"
             R"("Entity":{"Id":"E1","Type":"title_player_account"},"LastLoginTime":1700000000001,)"
             R"("AccountInfo":{"PlayFabId":"P1","Created":1700000000002,"CustomId":"tap-1",)"
             R"("TitleInfo":{"DisplayName":"Sandy","Created":1700000000003}}})"),
        Case("UpdateUserTitleDisplayNameRequest", UpdateUserTitleDisplayNameRequest{"Sandy"},
             R"({"DisplayName":"Sandy"})"),
        Case("UpdateUserTitleDisplayNameResult", UpdateUserTitleDisplayNameResult{"Sandy"},
             R"({"DisplayName":"Sandy"})"),
        Case("GetTitleDataRequest", GetTitleDataRequest{{"VersionCode", "OpenBanner"}},
             R"({"Keys":["VersionCode","OpenBanner"]})"),
        Case("GetTitleDataResult",
             GetTitleDataResult{{{"OpenBanner", "true"}, {"VersionCode", "3"}}},
             R"({"Data":{"OpenBanner":"true","VersionCode":"3"}})"),
        Case("GetTimeRequest", GetTimeRequest{}, "{}"),
        Case("GetTimeResult", GetTimeResult{1708819200000}, R"({"Time":1708819200000})"),
        Case("GetUserDataRequest", GetUserDataRequest{{"PlayerData"}},
             R"({"Keys":["PlayerData"]})"),
        Case("GetUserDataResult", GetUserDataResult{{{"PlayerData", {"{}", 17}}}, 4},
             R"({"Data":{"PlayerData":{"Value":"{}","LastUpdated":17}},"DataVersion":4})"),
        Case("UpdateUserDataRequest", UpdateUserDataRequest{{{"PlayerData", "{\"a\":1}"}}, {"Old"}},
             R"({"Data":{"PlayerData":"{\"a\":1}"},"KeysToRemove":["Old"]})"),
        Case("UpdateUserDataResult", UpdateUserDataResult{5}, R"({"DataVersion":5})"),
        Case("UpdatePlayerStatisticsRequest",
             UpdatePlayerStatisticsRequest{
                 {{"high_score_all_time", 880}, {"count_play_duration", -2147483647 - 1}}},
             R"({"Statistics":[{"StatisticName":"high_score_all_time","Value":880},)"
             R"({"StatisticName":"count_play_duration","Value":-2147483648}]})"),
        Case("UpdatePlayerStatisticsResult", UpdatePlayerStatisticsResult{}, "{}"),
        Case("GetPlayerStatisticsRequest", GetPlayerStatisticsRequest{{"high_score_daily"}},
             R"({"StatisticNames":["high_score_daily"]})"),
        Case(
            "GetPlayerStatisticsResult",
            GetPlayerStatisticsResult{{{"high_score_daily", 2147483647, 19777}}},
            R"({"Statistics":[{"StatisticName":"high_score_daily","Value":2147483647,"Version":19777}]})"),
        Case("GetLeaderboardRequest", GetLeaderboardRequest{"high_score_zen_mode", 10, 100},
             R"({"StatisticName":"high_score_zen_mode","StartPosition":10,"MaxResultsCount":100})"),
        Case(
            "GetLeaderboardResult",
            GetLeaderboardResult{{{"P1", "Sandy", 880, 0}, {"P2", "Rocky", 40, 1}}, 3},
            R"({"Leaderboard":[{"PlayFabId":"P1","DisplayName":"Sandy","StatValue":880,"Position":0},)"
            R"({"PlayFabId":"P2","DisplayName":"Rocky","StatValue":40,"Position":1}],"Version":3})"),
        Case("GetLeaderboardAroundPlayerRequest",
             GetLeaderboardAroundPlayerRequest{"high_score_all_time", 1},
             R"({"StatisticName":"high_score_all_time","MaxResultsCount":1})"),
        Case(
            "GetLeaderboardAroundPlayerResult",
            GetLeaderboardAroundPlayerResult{{{"P1", "Sandy", 9, 4}}, 2},
            R"({"Leaderboard":[{"PlayFabId":"P1","DisplayName":"Sandy","StatValue":9,"Position":4}],"Version":2})"),
        Case("GetUserInventoryRequest", GetUserInventoryRequest{}, "{}"),
        Case("GetUserInventoryResult", GetUserInventoryResult{{Item("10001")}, {{"GO", 7}}},
             inventory.c_str()),
        Case("ConsumeItemRequest", ConsumeItemRequest{"i-1", 2},
             R"({"ItemInstanceId":"i-1","ConsumeCount":2})"),
        Case("ConsumeItemResult", ConsumeItemResult{"i-1", 5},
             R"({"ItemInstanceId":"i-1","RemainingUses":5})"),
        Case(
            "ConsumeItemsRequest",
            ConsumeItemsRequest{{{"i-1", 2}, {"i-2", 1}}, {{"PlayerData", "{}"}}},
            R"({"Items":[{"ItemInstanceId":"i-1","ConsumeCount":2},{"ItemInstanceId":"i-2","ConsumeCount":1}],)"
            R"("Data":{"PlayerData":"{}"}})"),
        Case("ConsumeItemsResult", ConsumeItemsResult{{{"i-1", 0}}, 6},
             R"({"Items":[{"ItemInstanceId":"i-1","RemainingUses":0}],"DataVersion":6})"),
        Case("UnlockContainerItemRequest", UnlockContainerItemRequest{"20001"},
             R"({"ContainerItemId":"20001"})"),
        Case("UnlockContainerInstanceRequest", UnlockContainerInstanceRequest{"c-1"},
             R"({"ContainerItemInstanceId":"c-1"})"),
        Case("UnlockContainerItemResult",
             UnlockContainerItemResult{"c-1", {Item("10003")}, {{"GO", 5}}}, unlock.c_str()),
        Case("GetAdPlacementsRequest", GetAdPlacementsRequest{"10001"}, R"({"AppId":"10001"})"),
        Case("GetAdPlacementsResult",
             GetAdPlacementsResult{
                 {{"10001", "p1", "Rebirth", "r1", "Items", "Two bombs", 3, 1440}}},
             R"({"AdPlacements":[{"AdUnitId":"10001","PlacementId":"p1","PlacementName":"Rebirth",)"
             R"("RewardId":"r1","RewardName":"Items","RewardDescription":"Two bombs",)"
             R"("PlacementViewsRemaining":3,"PlacementViewsResetMinutes":1440}]})"),
        Case("ReportAdActivityRequest", ReportAdActivityRequest{"p1", "r1", AdActivity::End},
             R"({"PlacementId":"p1","RewardId":"r1","Activity":"End"})"),
        Case("ReportAdActivityResult", ReportAdActivityResult{}, "{}"),
        Case("RewardAdActivityRequest", RewardAdActivityRequest{"p1", "r1"},
             R"({"PlacementId":"p1","RewardId":"r1"})"),
        Case("RewardAdActivityResult",
             RewardAdActivityResult{
                 "e1", "p1", "Gift", 4, {{Item("20001")}, {{"count_ad_new_gift_times", 1}}}},
             reward.c_str()),
        Case(
            "WritePlayerEventRequest", event,
            R"({"EventName":"VORNE_GAME_END","Body":{"VORNE_GAME_END_score":880,"VORNE_GAME_END_Zen":"False",)"
            R"("A_first_after":[1,{"x":null}]}})"),
        Case("WriteEventResponse", WriteEventResponse{"ev-9"}, R"({"EventId":"ev-9"})"),
        Case(
            "BackendError", error,
            R"({"code":400,"error":"NoRemainingUses","errorCode":1008,"errorMessage":"no uses left",)"
            R"("errorDetails":{"ConsumeCount":["3","more than held"]}})"),
    };
}

TEST(RecordJson, EveryRecordEncodesItsFieldsAndDecodesBackToThem) {
    for (const RoundTrip& c : Cases()) {
        SCOPED_TRACE(c.name);
        const Json expected = Json::parse(c.json);
        EXPECT_EQ(DumpJson(c.encode()), DumpJson(expected));
        const std::optional<Json> again = c.decodeAndEncode(expected);
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(DumpJson(*again), DumpJson(expected));
    }
}

TEST(RecordJson, OptionalFieldsMayBeLeftOutOrNull) {
    auto login =
        FromJson<LoginWithCustomIDRequest>(Json::parse(R"({"TitleId":"5A7D1","CustomId":"t"})"));
    ASSERT_TRUE(login.ok());
    EXPECT_FALSE(login.result->CreateAccount);
    auto board = FromJson<GetLeaderboardRequest>(Json::parse(
        R"({"StatisticName":"s","StartPosition":0,"MaxResultsCount":null,"Unknown":[1]})"));
    ASSERT_TRUE(board.ok());
    EXPECT_FALSE(board.result->MaxResultsCount.has_value());
    // An empty optional is not written at all.
    EXPECT_EQ(DumpJson(ToJson(UserTitleInfo{std::nullopt, 5})), R"({"Created":5})");
}

// A request the service cannot take is refused with InvalidParams naming the field.
TEST(RecordJson, MissingOrMistypedFieldsAreRefusedByName) {
    struct Bad {
        std::function<std::optional<BackendError>(const Json&)> decode;
        const char* json;
        const char* field;  // "": the body itself
    };
    auto of = [](auto tag) {
        using Record = decltype(tag);
        return [](const Json& j) { return FromJson<Record>(j).error; };
    };
    const Bad cases[] = {
        {of(LoginWithCustomIDRequest{}), R"({"CustomId":"t"})", "TitleId"},
        {of(LoginWithCustomIDRequest{}), R"({"TitleId":"5A7D1","CustomId":7})", "CustomId"},
        {of(LoginWithCustomIDRequest{}),
         R"({"TitleId":"5A7D1","CustomId":"t","CreateAccount":"yes"})", "CreateAccount"},
        {of(LoginWithCustomIDRequest{}), R"(["TitleId"])", ""},
        {of(LoginWithCustomIDRequest{}), "null", ""},
        {of(UpdatePlayerStatisticsRequest{}),
         R"({"Statistics":[{"StatisticName":"a","Value":1},{"StatisticName":"b"}]})",
         "Statistics[1].Value"},
        {of(UpdatePlayerStatisticsRequest{}),
         R"({"Statistics":[{"StatisticName":"a","Value":3.5}]})", "Statistics[0].Value"},
        {of(UpdatePlayerStatisticsRequest{}),
         R"({"Statistics":[{"StatisticName":"a","Value":2147483648}]})", "Statistics[0].Value"},
        {of(UpdatePlayerStatisticsRequest{}),
         R"({"Statistics":[{"StatisticName":"a","Value":-2147483649}]})", "Statistics[0].Value"},
        {of(UpdatePlayerStatisticsRequest{}),
         R"({"Statistics":[{"StatisticName":"a","Value":true}]})", "Statistics[0].Value"},
        {of(UpdatePlayerStatisticsRequest{}), R"({"Statistics":{"StatisticName":"a"}})",
         "Statistics"},
        {of(UpdateUserDataRequest{}), R"({"Data":{"PlayerData":{"a":1}}})", "Data.PlayerData"},
        {of(ReportAdActivityRequest{}), R"({"PlacementId":"p","RewardId":"r","Activity":"Paused"})",
         "Activity"},
        {of(ReportAdActivityRequest{}), R"({"PlacementId":"p","RewardId":"r","Activity":2})",
         "Activity"},
        {of(WritePlayerEventRequest{}), R"({"EventName":"E","Body":[1,2]})", "Body"},
        {of(ConsumeItemsRequest{}), R"({"Items":[{"ItemInstanceId":"i"}]})",
         "Items[0].ConsumeCount"},
        {of(GetTimeResult{}), R"({"Time":18446744073709551615})", "Time"},
        {of(LoginResult{}),
         R"({"SessionTicket":"t","PlayFabId":"P","NewlyCreated":false,"Entity":{"Id":"E"}})",
         "Entity.Type"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.json);
        const std::optional<BackendError> error = c.decode(Json::parse(c.json));
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->Error, ErrorCode::InvalidParams);
        EXPECT_EQ(error->HttpCode, 400);
        if (*c.field) {
            EXPECT_NE(error->ErrorMessage.find(c.field), std::string::npos) << error->ErrorMessage;
            EXPECT_EQ(error->ErrorDetails.count(c.field), 1u);
        }
    }
}

TEST(RecordJson, AnUnknownErrorCodeReadsAsTheServicesOwnFailure) {
    auto error = FromJson<BackendError>(
        Json::parse(R"({"code":429,"error":"SlowDown","errorCode":4242,"errorMessage":"later"})"));
    ASSERT_TRUE(error.ok());
    EXPECT_EQ(error.result->Error, ErrorCode::InternalError);
    EXPECT_EQ(error.result->ErrorName, "SlowDown");
    EXPECT_EQ(error.result->HttpCode, 429);
}

TEST(RecordJson, TextThatIsNotUtf8IsWrittenWithReplacements) {
    const std::string dumped = DumpJson(ToJson(UpdateUserTitleDisplayNameResult{"ab\xff"}));
    EXPECT_EQ(Json::parse(dumped)["DisplayName"], "ab\xEF\xBF\xBD");
}

}  // namespace
}  // namespace backendtest
