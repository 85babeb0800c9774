// The daily challenge: the day's level in the title data, and the daily tries, kept in the
// player's user data as a record of counters by day (DailyRecord) that the local copy
// (PlayerData: leftCount, addCount) follows. A day is a day of the server time.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "online/OnlineCallbacks.h"
#include "platform/backend/Records.h"

class BackendCalls;
class CompoundWait;
class PlayerInventory;
class PlayerData;
class PlayerTelemetry;
class RemoteConfig;
class ServerTime;
struct GameLinks;
class GoodsInfo;

class DailyChallenge {
public:
    struct Parts {
        BackendCalls& calls;
        CompoundWait& compound;
        const ServerTime& time;
        RemoteConfig& remote;
        PlayerInventory& inventory;
        PlayerTelemetry& telemetry;
        const GameLinks& links;
    };
    explicit DailyChallenge(Parts parts);

    // The day's level (with the game data read on the way); none when the day has none, or
    // when it cannot be read (reported as an error event).
    void GetDailyLevelData(DailyLevelDataCallback callBack);
    void GetPlayerData(UserDataCallback callBack, const std::string& key);
    void UpdatePlayerData(SdkCallback callBack, const std::string& key, const std::string& value);
    // A sub-request of the loading of the server data: today's counters, written back when
    // the day is new.
    void GetPlayerDataJson(SdkCallback callback);
    void LoadPlayerDataJson(const backend::GetUserDataResult& result);
    void StartDailyCount(SdkCallback callBack);
    // Uses up one of today's tries and consumes the chosen items (a use per entry) in one
    // backend write, so that no failure pays for one without the other: ConutNot when no try
    // is left (nothing paid), Success once both are paid; after a failure the error dialog
    // and no completion. Without items it is StartDailyCount.
    void StartDailyCountWithItems(const std::vector<GoodsInfo>& goodsList, SdkCallback callBack);
    void AddDailyCount(SdkCallback callBack);

private:
    // The record of the daily counters from a read, or the one already held.
    bool TakeRecord(const backend::GetUserDataResult& result);
    std::string TodayKey() const;
    std::string RecordText() const;
    void WriteRecord(SdkCallback done);
    // Uses one of today's tries on the record just read; false when none is left.
    bool UseDailyTry(const backend::GetUserDataResult& result);
    // Today's counters of a record just read with three video tries added.
    void AddVideoTries(const backend::GetUserDataResult& result);
    // A daily game's consumption that failed, with the counters it set, kept for the day: the
    // same choice confirmed again sends it again as it was (and so under the same request
    // id), since the service may have paid it and lost only its answer.
    struct FailedDailyStart {
        backend::ConsumeItemsRequest request;
        std::string day;
        std::optional<nlohmann::ordered_json> record;
        int32_t leftCount = 0, addCount = 0;
    };
    bool ResendFailedDailyStart(const backend::ConsumeItemsRequest& request, const SdkCallback& callBack);
    // What puts the daily counters back as they are now.
    std::function<void()> CountersAsTheyAre();

    Parts parts_;
    PlayerData& player_;
    std::optional<FailedDailyStart> failedDailyStart_;
};
