/*
 * Passes the facade's operations to the collaborators that own them, and runs the one flow here
 * that spans several: loading the server data. That flow reads the start-up configuration, then
 * the server time, then sends four requests together whose completions meet in compound_.
 * Callbacks are taken by value and moved on to the collaborator.
 */
#include "online/AccountSDK.h"

#include <utility>

#include "platform/engine/Log.h"

using Code = Config::ErrorCode;
using engine::Log;

AccountSDK::AccountSDK() {
    // telemetry_ is constructed with calls_, so calls_ cannot receive telemetry_ at its own
    // construction; this hook links them back once both exist.
    calls_.errorEvent = [this](const std::string& error) { telemetry_.GameErrorEvent(error); };
}

void AccountSDK::Awake() { time_.Start(); }

void AccountSDK::Update() { time_.Update(session_.LoggedIn()); }

// --- remote configuration and the server data ----------------------------------------------

void AccountSDK::InitServerDataReq(SdkCallback initCallback) {
    // The lambda keeps its own copy of initCallback, which goes on to the second stage only when
    // the start-up read completes.
    remote_.ReadStartupData([this, initCallback] { InitOtherDataReq(initCallback); });
}

void AccountSDK::InitOtherDataReq(SdkCallback initCallback) {
    Log::Info("===玩家数据加载Start===");
    // Opened before any request is sent. The 4 must match the requests below that take finish: a
    // higher count would leave the wait open, a lower one would end it before the last answer.
    const int generation = compound_.Begin(4, std::move(initCallback));
    // The four requests start whatever code the server time brings, but not before it completes.
    GetServerTime([this, generation](Code) {
        // The result code is dropped, so a request completing with an error still counts towards
        // the four. generation marks which load the completion belongs to.
        auto finish = [this, generation](Code) { compound_.FinishOf(generation); };
        GetPlayerDataJson(finish);
        GetCharacterInventory(finish);
        GetPlayerStatisticsNewGift(finish);
        GetPlayerStatisticsUnlockZen(finish);
    });
}

void AccountSDK::GetTitleDataByKeyList(const std::vector<std::string>& keys, TitleDataListCallback callBack) {
    remote_.GetTitleDataByKeyList(keys, std::move(callBack));
}

void AccountSDK::GetTitleDataByKey(const std::string& key, TitleDataCallback callBack) {
    remote_.GetTitleDataByKey(key, std::move(callBack));
}

// --- leaderboards and the daily challenge --------------------------------------------------

void AccountSDK::GetAllRank(GetAllRankCallback callBack) { leaderboards_.GetAllRank(std::move(callBack)); }
void AccountSDK::GetZenRank(GetAllRankCallback callBack) { leaderboards_.GetZenRank(std::move(callBack)); }
void AccountSDK::GetDailyRank(GetAllRankCallback callBack) { leaderboards_.GetDailyRank(std::move(callBack)); }
void AccountSDK::GetDailyRankMaxFive(GetAllRankCallback callBack) {
    leaderboards_.GetDailyRankMaxFive(std::move(callBack));
}
void AccountSDK::GetAllRankOfMine(GetAllRankOfMineCallback callBack) {
    leaderboards_.GetAllRankOfMine(std::move(callBack));
}
void AccountSDK::GetZenRankOfMine(GetAllRankOfMineCallback callBack) {
    leaderboards_.GetZenRankOfMine(std::move(callBack));
}
void AccountSDK::GetDailyRankOfMine(GetAllRankOfMineCallback callBack) {
    leaderboards_.GetDailyRankOfMine(std::move(callBack));
}

void AccountSDK::GetPlayerStatisticsNewGift(SdkCallback callback) {
    leaderboards_.GetPlayerStatisticsNewGift(std::move(callback));
}

void AccountSDK::GetPlayerStatisticsUnlockZen(SdkCallback callback) {
    // Both dates are read at the moment of the call, so during loading unlockZenTime is taken
    // after the start-up read. session_ is built after leaderboards_, so createTime is handed over
    // here.
    leaderboards_.GetPlayerStatisticsUnlockZen(session_.createTime, remote_.unlockZenTime, std::move(callback));
}

void AccountSDK::GetDailyLevelData(DailyLevelDataCallback callBack) { daily_.GetDailyLevelData(std::move(callBack)); }

void AccountSDK::GetPlayerData(UserDataCallback callBack, const std::string& key) {
    daily_.GetPlayerData(std::move(callBack), key);
}

void AccountSDK::UpdatePlayerData(SdkCallback callBack, const std::string& key, const std::string& value) {
    daily_.UpdatePlayerData(std::move(callBack), key, value);
}

void AccountSDK::GetPlayerDataJson(SdkCallback callback) { daily_.GetPlayerDataJson(std::move(callback)); }
void AccountSDK::StartDailyCount(SdkCallback callBack) { daily_.StartDailyCount(std::move(callBack)); }

void AccountSDK::StartDailyCountWithItems(const std::vector<GoodsInfo>& goodsList, SdkCallback callBack) {
    daily_.StartDailyCountWithItems(goodsList, std::move(callBack));
}

void AccountSDK::AddDailyCount(SdkCallback callBack) { daily_.AddDailyCount(std::move(callBack)); }

// --- inventory -----------------------------------------------------------------------------

void AccountSDK::GetCharacterInventory(SdkCallback callBack) { inventory_.GetCharacterInventory(std::move(callBack)); }

void AccountSDK::ConsumeItem(const std::string& instanceId, int count, SdkCallback callBack) {
    inventory_.ConsumeItem(instanceId, count, std::move(callBack));
}

void AccountSDK::ConsumeItemList(const std::vector<GoodsInfo>& goodsList, SdkCallback callBack) {
    inventory_.ConsumeItemList(goodsList, std::move(callBack));
}

void AccountSDK::UnlockContainer(const std::string& ItemId, SdkCallback callBack) {
    inventory_.UnlockContainer(ItemId, std::move(callBack));
}

// --- rewarded videos -----------------------------------------------------------------------

void AccountSDK::GetAdPlacements(const std::string& AppId, SdkCallback callback) {
    // Only the identifier and callback travel, since videos_ was given the inventory, dialogs and
    // telemetry at construction.
    videos_.GetAdPlacements(AppId, std::move(callback));
}

void AccountSDK::GetAdPlacementsImt(const std::string& AppId, SdkCallback callback) {
    videos_.GetAdPlacementsImt(AppId, std::move(callback));
}
