// The requests and results of the backend operations. Times are milliseconds since
// 1970-01-01 00:00 UTC. Optional request fields left empty take the service's default.
//
// RequestId, in the requests that change something: the client's name for the request (1 to
// 64 letters, digits, '-' or '_'; BackendClient draws one when the caller gives none). The
// service keeps its first answer for a day: the same id again (a retry after a lost answer)
// gets that answer and changes nothing. Without one, every call counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace backend {

// --- accounts ---------------------------------------------------------------------------

struct LoginWithCustomIDRequest {
    std::string TitleId;   // filled in by the client from its title id
    std::string CustomId;  // 1 to 100 characters
    bool CreateAccount = false;
    bool GetUserAccountInfo = false;  // fill InfoResultPayload.AccountInfo
};

struct EntityKey {
    std::string Id;
    std::string Type;  // "title_player_account"
};

struct UserTitleInfo {
    std::optional<std::string> DisplayName;  // none until the player is named
    int64_t Created = 0;
};

struct UserAccountInfo {
    std::string PlayFabId;
    int64_t Created = 0;
    std::string CustomId;
    UserTitleInfo TitleInfo;
};

struct LoginResult {
    std::string SessionTicket;  // secret: never logged
    std::string PlayFabId;
    bool NewlyCreated = false;
    EntityKey Entity;
    std::optional<int64_t> LastLoginTime;  // the previous login; none for a new account
    std::optional<UserAccountInfo> AccountInfo;
};

struct UpdateUserTitleDisplayNameRequest {
    std::string DisplayName;  // 3 to 25 characters, no control characters
};
struct UpdateUserTitleDisplayNameResult {
    std::string DisplayName;
};

// --- title data and time ------------------------------------------------------------------

struct GetTitleDataRequest {
    std::vector<std::string> Keys;  // empty: every key
};
struct GetTitleDataResult {
    std::map<std::string, std::string> Data;  // keys the title data lacks are absent
};

struct GetTimeRequest {};
struct GetTimeResult {
    int64_t Time = 0;  // the service's clock, UTC
};

// --- user data ------------------------------------------------------------------------------

struct UserDataRecord {
    std::string Value;
    int64_t LastUpdated = 0;
};

struct GetUserDataRequest {
    std::vector<std::string> Keys;  // empty: every key
};
struct GetUserDataResult {
    std::map<std::string, UserDataRecord> Data;
    int64_t DataVersion = 0;
};

struct UpdateUserDataRequest {
    std::map<std::string, std::string> Data;  // at most 10 keys
    std::vector<std::string> KeysToRemove;
    std::optional<std::string> RequestId = std::nullopt;
};
struct UpdateUserDataResult {
    int64_t DataVersion = 0;
};

// --- statistics and leaderboards --------------------------------------------------------------

struct StatisticUpdate {
    std::string StatisticName;
    int32_t Value = 0;
};
struct UpdatePlayerStatisticsRequest {
    std::vector<StatisticUpdate> Statistics;
    std::optional<std::string> RequestId = std::nullopt;
};
struct UpdatePlayerStatisticsResult {};

struct StatisticValue {
    std::string StatisticName;
    int32_t Value = 0;
    int64_t Version = 0;  // the reset period (0 for statistics that never reset)
};
struct GetPlayerStatisticsRequest {
    std::vector<std::string> StatisticNames;  // empty: all of the player's
};
struct GetPlayerStatisticsResult {
    std::vector<StatisticValue> Statistics;  // statistics without a value are left out
};

struct PlayerLeaderboardEntry {
    std::string PlayFabId;
    std::string DisplayName;
    int32_t StatValue = 0;
    int32_t Position = 0;  // 0-based rank
};

struct GetLeaderboardRequest {
    std::string StatisticName;
    int32_t StartPosition = 0;
    std::optional<int32_t> MaxResultsCount;  // 1 to 100; default 10
};
struct GetLeaderboardResult {
    std::vector<PlayerLeaderboardEntry> Leaderboard;
    int64_t Version = 0;
};

struct GetLeaderboardAroundPlayerRequest {
    std::string StatisticName;
    std::optional<int32_t> MaxResultsCount;  // 1 to 100; default kDefaultAroundPlayer
};
struct GetLeaderboardAroundPlayerResult {
    std::vector<PlayerLeaderboardEntry> Leaderboard;
    int64_t Version = 0;
};
// Entries around the player by default: five above, the player, five below.
inline constexpr int32_t kDefaultAroundPlayer = 11;

// --- inventory --------------------------------------------------------------------------------

struct ItemInstance {
    std::string ItemId;
    std::string ItemInstanceId;
    std::string ItemClass;
    std::string DisplayName;
    std::optional<int32_t> RemainingUses;
    std::optional<int32_t> UsesIncrementedBy;  // set in grants: uses this grant added
    int64_t PurchaseDate = 0;
};

struct GetUserInventoryRequest {};
struct GetUserInventoryResult {
    std::vector<ItemInstance> Inventory;  // in the order the items were first granted
    std::map<std::string, int32_t> VirtualCurrency;
};

struct ConsumeItemRequest {
    std::string ItemInstanceId;
    int32_t ConsumeCount = 1;
    std::optional<std::string> RequestId = std::nullopt;  // not read in the entries of ConsumeItemsRequest
};
struct ConsumeItemResult {
    std::string ItemInstanceId;
    int32_t RemainingUses = 0;  // 0: the instance is gone
};

// Several instances consumed in one transaction: every entry is paid, or none is. `Data` is
// user data written in the same transaction (the daily tries record of the game the items
// start), under the rules of UpdateUserData.
struct ConsumeItemsRequest {
    std::vector<ConsumeItemRequest> Items;  // 1 to kMaxConsumeItems entries, each instance once
    std::map<std::string, std::string> Data;
    std::optional<std::string> RequestId = std::nullopt;
};
struct ConsumeItemsResult {
    std::vector<ConsumeItemResult> Items;  // in the order of the request
    std::optional<int64_t> DataVersion;    // set when Data was written
};
inline constexpr size_t kMaxConsumeItems = 25;

struct UnlockContainerItemRequest {
    std::string ContainerItemId;
    std::optional<std::string> RequestId = std::nullopt;
};
struct UnlockContainerInstanceRequest {
    std::string ContainerItemInstanceId;
    std::optional<std::string> RequestId = std::nullopt;
};
struct UnlockContainerItemResult {
    std::string UnlockedItemInstanceId;  // the container instance one unit was taken from
    std::vector<ItemInstance> GrantedItems;  // one entry per unit granted
    std::map<std::string, int32_t> VirtualCurrency;
};

// --- ads ------------------------------------------------------------------------------------

struct AdPlacementDetails {
    std::string AdUnitId;  // the game's reward identifier, "10001"
    std::string PlacementId;
    std::string PlacementName;
    std::string RewardId;
    std::string RewardName;
    std::string RewardDescription;
    std::optional<int32_t> PlacementViewsRemaining;  // none: no daily limit
    std::optional<int32_t> PlacementViewsResetMinutes;
};

struct GetAdPlacementsRequest {
    std::string AppId;  // the reward identifier
};
struct GetAdPlacementsResult {
    std::vector<AdPlacementDetails> AdPlacements;  // empty when the service has none for it
};

enum class AdActivity { Opened = 0, Closed = 1, Start = 2, End = 3 };

struct ReportAdActivityRequest {
    std::string PlacementId;
    std::string RewardId;
    AdActivity Activity = AdActivity::Opened;
    std::optional<std::string> RequestId = std::nullopt;
};
struct ReportAdActivityResult {};

struct RewardAdActivityRequest {
    std::string PlacementId;
    std::string RewardId;
    std::optional<std::string> RequestId = std::nullopt;
};
struct AdRewardResults {
    std::vector<ItemInstance> GrantedItems;
    std::map<std::string, int32_t> IncrementedStatistics;
};
struct RewardAdActivityResult {
    std::string AdActivityEventId;
    std::string PlacementId;
    std::string PlacementName;
    std::optional<int32_t> PlacementViewsRemaining;
    AdRewardResults RewardResults;
};

// --- player events --------------------------------------------------------------------------

struct WritePlayerEventRequest {
    std::string EventName;  // letters, digits and "_", 1 to 64 characters
    nlohmann::ordered_json Body = nlohmann::ordered_json::object();  // keys in the order given
};
struct WriteEventResponse {
    std::string EventId;
};

}  // namespace backend
