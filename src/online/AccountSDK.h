// The one facade between the game and its online services: the store login with its age
// check, the backend session, and every backend operation the game uses. Each operation
// returns at once; its result arrives later, on the main thread, through a completion that
// carries a Config::ErrorCode. A failed backend call goes through PlayFabErrorCommon: three
// warning lines, the error telemetry, and (as the operation asks) the error dialog and the
// loading indicator hidden.
//
// A facade without a backend client (a scene built to test the game alone) sends nothing,
// and its backend operations never complete.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/Config.h"
#include "online/DateTime.h"
#include "online/PlayerData.h"
#include "platform/backend/BackendError.h"
#include "platform/backend/Records.h"
#include "platform/engine/Component.h"
#include "platform/store/AgeCheck.h"

namespace backend {
class BackendClient;
}
namespace engine {
class PlayerPrefs;
}
namespace store {
class StoreSdk;
struct StoreUser;
struct StoreException;
}  // namespace store
class ConfigCtrl;
class StatisticsCtrl;

using SdkCallback = std::function<void(Config::ErrorCode)>;
// isNew: 0 a returning player (server data loaded), 1 a player without a display name.
using InitCallback = std::function<void(int isNew)>;
using NewPlayerCallback = std::function<void(Config::ErrorCode, std::optional<std::string> error)>;
using TitleDataCallback = std::function<void(Config::ErrorCode, std::optional<std::string> value)>;
using TitleDataListCallback =
    std::function<void(Config::ErrorCode, const std::map<std::string, std::string>* data)>;
using UserDataCallback = std::function<void(Config::ErrorCode, const backend::GetUserDataResult* result)>;
using DailyLevelDataCallback = std::function<void(Config::ErrorCode, std::optional<std::vector<uint8_t>> level)>;
using GetAllRankCallback = std::function<void(Config::ErrorCode, const backend::GetLeaderboardResult* result)>;
using GetAllRankOfMineCallback =
    std::function<void(Config::ErrorCode, const backend::GetLeaderboardAroundPlayerResult* result)>;

class AccountSDK : public engine::Component {
public:
    // Statistics the game reads and writes.
    static constexpr const char* kHighScoreAllTime = "high_score_all_time";
    static constexpr const char* kHighScoreZen = "high_score_zen_mode";
    static constexpr const char* kHighScoreDaily = "high_score_daily";
    static constexpr const char* kNewGiftTimes = "count_ad_new_gift_times";
    static constexpr const char* kUnlockZenTimes = "count_ad_unlock_zen_times";
    // Unlocks retried after "Missing container" (each after reloading the inventory) before
    // the backend's error is shown.
    static constexpr int kMissingContainerRetries = 1;
    // Seconds of real time between two refreshes of the server time.
    static constexpr float kTimeRefreshSeconds = 60;

    // Set by whoever builds the scene; any may stay null in a scene built for a test.
    backend::BackendClient* client = nullptr;
    store::StoreSdk* storeSdk = nullptr;
    store::AgeCheck* ageCheck = nullptr;
    engine::PlayerPrefs* prefs = nullptr;
    ConfigCtrl* configCtrl = nullptr;

    static inline bool enableWritePlayerEvent = false;
    store::AgeCheck::Config aniconfig;
    int32_t waitCount = 0;
    SdkCallback waitCallBack;
    SdkCallback adFinishCallBack;
    std::string roleId;
    std::string roleName;
    std::string entityId;
    std::string entityType;
    DateTime createTime;
    DateTime unlockZenTime;
    bool openBanner = false;
    int32_t unlockZenCount = 0;
    DateTime curDataTime;  // the server date and time in UTC+8; year 1 until the first query
    PlayerData player;
    std::optional<std::string> m_PlacementId;
    std::optional<std::string> m_RewardId;
    std::string newTime;  // real seconds since start at which curDataTime was last set
    float countSec = 0;
    std::optional<std::string> channelName;  // the store nickname
    bool isFirstLogin = false;
    Config::EventStep lastStep = Config::EventStep::InitEnd;
    InitCallback initCB;
    std::string tapId;
    static inline bool enableUpdatePlayerStatistics = false;

    // The dialogs and the loading indicator as the online code left them. Until the UI's
    // screens take them over, the dialog is kept here: its buttons are the two actions.
    struct Dialog {
        std::string text;
        std::function<void()> ok;      // may be empty
        std::function<void()> cancel;  // a question's Cancel; empty for a message
        bool question = false;
        bool notClose = false;         // OK leaves the message up
    };
    std::optional<Dialog> dialog;
    bool loadingShown = false;
    std::vector<std::vector<GoodsInfo>> goodsShown;  // every reward list shown
    // Presses a button of the dialog, as the player would; false when none is up.
    bool PressDialogOk();
    bool PressDialogCancel();
    // The loading indicator over the whole screen.
    void SetLoading(bool loading);

    AccountSDK();
    void Awake() override;
    // The periodic refresh of the server time, on real time: it goes on through pauses and
    // time scaling, and counts the time a window spent at rest between two frames.
    void Update() override;
    // The real time (engine::Time::realtimeSinceStartup) at which the next refresh is due;
    // none before the login, which the refresh waits for.
    std::optional<double> TimeRefreshDue() const;

    // --- session and login ---------------------------------------------------------------
    void initSDK(InitCallback cb);
    void NewPlayer(const std::string& name, NewPlayerCallback callBack);
    void FinishCallBack();
    void PlayFabErrorCommon(const backend::BackendError& error, bool showConform, bool setLoadingFalse);
    // The backend login went through (the periodic refresh waits for it).
    bool LoggedIn() const { return loggedIn_; }
    // Backend requests sent and not yet answered (the headless tools wait for them).
    int PendingRequests() const { return pending_; }
    // Something of the online flow is under way: a backend request, or a store login retry
    // waiting for its time.
    bool Busy() const { return pending_ > 0 || reLoginWaiting_; }

    // --- remote configuration ----------------------------------------------------------
    void InitServerDataReq(SdkCallback initCallback);
    void InitOtherDataReq(SdkCallback initCallback);
    void GetTitleDataByKeyList(const std::vector<std::string>& keys, TitleDataListCallback callBack);
    void GetTitleDataByKey(const std::string& key, TitleDataCallback callBack);
    static std::vector<std::string> CreateNormalDataKey();
    // Applies the game-data keys present in `data`, in the order of CreateNormalDataKey; a
    // value that does not parse is logged with its key and stops it there. False then.
    bool SetGameNormalData(const std::map<std::string, std::string>& data);
    void GetGameData(SdkCallback callBack);
    void GetServerTime(SdkCallback callback);

    // --- leaderboards and the daily challenge ------------------------------------------
    void HighScoreRank(int score);
    void HighScoreZenRank(int score);
    void HighScoreDailyRank(int score);
    void GetAllRank(GetAllRankCallback callBack);
    void GetZenRank(GetAllRankCallback callBack);
    void GetDailyRank(GetAllRankCallback callBack);
    void GetDailyRankMaxFive(GetAllRankCallback callBack);
    void GetAllRankOfMine(GetAllRankOfMineCallback callBack);
    void GetZenRankOfMine(GetAllRankOfMineCallback callBack);
    void GetDailyRankOfMine(GetAllRankOfMineCallback callBack);
    void GetPlayerStatisticsNewGift(SdkCallback callback);
    void GetPlayerStatisticsUnlockZen(SdkCallback callback);
    void GetDailyLevelData(DailyLevelDataCallback callBack);
    void GetPlayerData(UserDataCallback callBack, const std::string& key);
    void UpdatePlayerData(SdkCallback callBack, const std::string& key, const std::string& value);
    void GetPlayerDataJson(SdkCallback callback);
    void LoadPlayerDataJson(const backend::GetUserDataResult& result);
    void StartDailyCount(SdkCallback callBack);
    // Uses up one of today's tries and consumes the chosen items (a use per entry) in one
    // backend write, so that no failure pays for one without the other: ConutNot when no try
    // is left (nothing paid), Success once both are paid; after a failure the error dialog
    // and no completion. Without items it is StartDailyCount.
    void StartDailyCountWithItems(const std::vector<GoodsInfo>& goodsList, SdkCallback callBack);
    void AddDailyCount(SdkCallback callBack);

    // --- inventory ------------------------------------------------------------------------
    void GetCharacterInventory(SdkCallback callBack);
    void ConsumeItem(const std::string& instanceId, int count, SdkCallback callBack);
    // Consumes the chosen items (a use per entry) in one backend call: all of them, or none.
    void ConsumeItemList(const std::vector<GoodsInfo>& goodsList, SdkCallback callBack);
    void UnlockContainer(const std::string& ItemId, SdkCallback callBack);

    // --- rewarded videos -----------------------------------------------------------------
    // Plays a rewarded video for the reward identifier `AppId` and claims its reward;
    // `callback(Success)` once the reward was granted and shown, never after a failure or a
    // video closed before its end.
    void GetAdPlacements(const std::string& AppId, SdkCallback callback);
    // Claims the reward of `AppId` without a video.
    void GetAdPlacementsImt(const std::string& AppId, SdkCallback callback);
    // The view stages of the current video; nothing when the backend had no placement.
    void AdReportStart();
    void AdReportOpened();
    void AdReportEnd();
    void AdReportClosed();
    // Claims the reward of the current flow.
    void AdFinishDeal();
    // A reward claim is on its way to the backend.
    bool RewardClaimPending() const { return claimPending_ > 0; }

    // --- telemetry ------------------------------------------------------------------------
    // Player events and counting statistics: each is sent only while its switch is on,
    // returns at once and has no completion; a failure is logged and reported as an error
    // event, never shown.
    void GameInitEvent();
    void GameStartEvent(const std::vector<GoodsInfo>& goodsInfo, bool isDaily, bool isZen);
    void GameEndEvent(const StatisticsCtrl& sc);
    void GameSaveEvent(const StatisticsCtrl& sc);
    void GameLoadEvent(const StatisticsCtrl& sc);
    void GameRebirthEvent();
    void GameCheatEvent(const StatisticsCtrl& sc);
    // A journey step of a new player, reported once each and in increasing order; `min` is
    // the lowest last step it may follow.
    void GameStepEvent(Config::EventStep step, Config::EventStep min);
    void GameErrorEvent(const std::string& error);
    void PlayeAdEvent(const std::string& ADId);
    void CountPlayTimesStart();
    void CountPlayTimes();
    void CountPlayDuration(int sec);
    void CountAdTimes();
    void CountAdFinish();

    // The message dialog (the ad flow opens it too).
    void ShowMessage(const std::string& text, std::function<void()> ok, bool notClose);

private:
    void ShowQuestion(const std::string& text, std::function<void()> ok, std::function<void()> cancel);
    // The reward screen; `closed` runs when the player closes it.
    void ShowGoods(const std::vector<GoodsInfo>& goods, std::function<void()> closed = {});

    // The placement of a flow's backend answer (none when it lists none).
    void TakePlacement(const backend::GetAdPlacementsResult& result);
    void ReportAdActivity(backend::AdActivity activity, const char* successLog);
    // The screen's callback of the current flow, once.
    void FinishAdFlow();
    // Sends one player event while the switch is on.
    void WriteEvent(const char* name, nlohmann::ordered_json body, const char* successLog);
    void CountStatistic(const char* name, int32_t value, const char* successLog);

    // The store login, the age check and the backend login, in this order.
    void initTaptapAsync();
    void quickTapLoginAsync();
    engine::Routine ReLogin();
    void OnStoreUser(const store::StoreUser& user);
    void OnStoreLoginError(const store::StoreException& e);
    void checkAnti(const std::string& userId);
    void initPlayFabSDK(const std::string& userId);
    void OnLogin(const backend::LoginResult& result);
    // The start-up title data: the values, then the version check.
    void ApplyStartupData(const std::map<std::string, std::string>& data, const SdkCallback& initCallback);
    void StopStartup(const std::string& why);
    void SubmitScore(const char* statistic, int score, const char* successLog);
    void ReadLeaderboard(const char* statistic, int32_t maxResults, GetAllRankCallback callBack);
    void ReadLeaderboardAroundPlayer(const char* statistic, GetAllRankOfMineCallback callBack);
    // The record of the daily counters from a read, or the one already held.
    bool TakeRecord(const backend::GetUserDataResult& result);
    std::string TodayKey() const;
    std::string RecordText() const;
    void WriteRecord(SdkCallback done);
    // Uses one of today's tries on the record just read; false when none is left.
    bool UseDailyTry(const backend::GetUserDataResult& result);
    // The one request that consumes `goodsList`, its uses summed by instance; none (and the
    // error shown) when an entry is not held.
    std::optional<backend::ConsumeItemsRequest> ConsumeRequestOf(const std::vector<GoodsInfo>& goodsList);
    // Sends it; `failed` runs before the error is shown.
    void SendConsumeItems(backend::ConsumeItemsRequest request, SdkCallback callBack, std::function<void()> failed);
    // A daily game's consumption that failed, with the counters it set, kept for the day: the
    // same choice confirmed again sends it again as it was (and so under the same request
    // id), since the service may have paid it and lost only its answer.
    struct FailedDailyStart {
        backend::ConsumeItemsRequest request;
        std::string day;
        std::optional<nlohmann::ordered_json> record;
        int32_t leftCount = 0, addCount = 0;
    };
    std::optional<FailedDailyStart> failedDailyStart_;
    bool ResendFailedDailyStart(const backend::ConsumeItemsRequest& request, const SdkCallback& callBack);
    // What puts the daily counters back as they are now.
    std::function<void()> CountersAsTheyAre();
    void UnlockContainerAttempt(const std::string& ItemId, SdkCallback callBack, int retriesLeft);

    // A compound operation begins: `count` sub-requests to wait for. Sub-requests finish
    // through FinishOf with the generation they began in, so a late finish of an earlier
    // compound operation cannot count towards a later one.
    void BeginCompound(int32_t count, SdkCallback callBack);
    void FinishOf(int generation);

    // Sends one backend call. The handlers run on the main thread, and never after this
    // component is gone.
    template <class Request, class Result>
    void Send(void (backend::BackendClient::*call)(Request, std::function<void(const Result&)>,
                                                   std::function<void(const backend::BackendError&)>),
              std::type_identity_t<Request> request, std::type_identity_t<std::function<void(const Result&)>> onResult,
              std::type_identity_t<std::function<void(const backend::BackendError&)>> onError);
    // `f` wrapped so that it does nothing once this component is gone.
    template <class F>
    auto Guard(F f) {
        return [life = std::weak_ptr<int>(life_), f = std::move(f)](auto&&... args) {
            if (!life.expired()) f(std::forward<decltype(args)>(args)...);
        };
    }

    int claimPending_ = 0;
    double lastUpdateRealtime_ = 0;  // real time of the last Update, for countSec
    bool loggedIn_ = false;
    int pending_ = 0;
    bool reLoginWaiting_ = false;
    int waitGeneration_ = 0;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
