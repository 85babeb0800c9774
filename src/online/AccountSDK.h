// The one facade between the game and its online services: the store login with its age
// check, the backend session, and every backend operation the game uses. Each operation
// returns at once; its result arrives later, on the main thread, through a completion that
// carries a Config::ErrorCode. A failed backend call goes through PlayFabErrorCommon: three
// warning lines, the error telemetry, and (as the operation asks) the error dialog and the
// loading indicator hidden.
//
// The facade forwards to one collaborator per concern: the session and login, the remote
// configuration, the server time, the leaderboards, the daily challenge, the inventory, the
// rewarded videos and the telemetry. Its fields are theirs, under the names the game knows;
// the flows that cross concerns (the loading of the server data) are written here.
//
// A facade without a backend client (a scene built to test the game alone) sends nothing,
// and its backend operations never complete.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/Config.h"
#include "online/BackendCalls.h"
#include "online/CompoundWait.h"
#include "online/DailyChallenge.h"
#include "online/DateTime.h"
#include "online/GameFigures.h"
#include "online/GameLinks.h"
#include "online/PlayerInventory.h"
#include "online/Leaderboards.h"
#include "online/OnlineCallbacks.h"
#include "online/OnlineDialogs.h"
#include "online/OnlineSession.h"
#include "online/PlayerData.h"
#include "online/PlayerTelemetry.h"
#include "online/RemoteConfig.h"
#include "online/RewardedVideos.h"
#include "online/ServerTime.h"
#include "platform/engine/Component.h"

class ScreenRequests;

class AccountSDK : public engine::Component {
public:
    static constexpr const char* kHighScoreAllTime = Leaderboards::kHighScoreAllTime;
    static constexpr const char* kHighScoreZen = Leaderboards::kHighScoreZen;
    static constexpr const char* kHighScoreDaily = Leaderboards::kHighScoreDaily;
    static constexpr const char* kNewGiftTimes = Leaderboards::kNewGiftTimes;
    static constexpr const char* kUnlockZenTimes = Leaderboards::kUnlockZenTimes;
    static constexpr int kMissingContainerRetries = PlayerInventory::kMissingContainerRetries;
    static constexpr float kTimeRefreshSeconds = ServerTime::kTimeRefreshSeconds;
    static constexpr int kNameAttempts = OnlineSession::kNameAttempts;
    static constexpr int kNameNumberDigits = OnlineSession::kNameNumberDigits;
    static constexpr int kMaxTypedName = OnlineSession::kMaxTypedName;

    // What the facade fills in and reads of the game above it; set by whoever builds the
    // scene. Declared before the collaborators, which keep a reference to it.
    GameLinks links;

private:
    // The collaborators, in the order they are built: each uses only those before it.
    OnlineDialogs dialogs_;
    BackendCalls calls_{dialogs_};
    CompoundWait compound_;
    PlayerTelemetry telemetry_{calls_, links};
    ServerTime time_{calls_};
    RemoteConfig remote_{calls_, dialogs_, links};
    PlayerInventory inventory_{calls_, dialogs_, telemetry_};
    Leaderboards leaderboards_{calls_, inventory_.player, links};
    DailyChallenge daily_{{calls_, compound_, time_, remote_, inventory_, telemetry_, links}};
    RewardedVideos videos_{calls_, dialogs_, inventory_, telemetry_};
    OnlineSession session_{{*this, calls_, dialogs_, telemetry_, [this](SdkCallback cb) { InitServerDataReq(cb); }}};

public:
    // Set by whoever builds the scene; any may stay null in a scene built for a test.
    backend::BackendClient*& client = calls_.client;
    store::StoreSdk*& storeSdk = session_.storeSdk;
    store::AgeCheck*& ageCheck = session_.ageCheck;
    engine::PlayerPrefs*& prefs = session_.prefs;
    ScreenRequests*& screens = dialogs_.screens;

    // The online state under the names the game knows, each the state of the collaborator
    // that owns it.
    static inline bool& enableWritePlayerEvent = PlayerTelemetry::enableWritePlayerEvent;
    store::AgeCheck::Config& aniconfig = session_.aniconfig;
    int32_t& waitCount = compound_.waitCount;
    SdkCallback& waitCallBack = compound_.waitCallBack;
    SdkCallback& adFinishCallBack = videos_.adFinishCallBack;
    std::string& roleId = session_.roleId;
    std::string& roleName = session_.roleName;
    std::string& entityId = session_.entityId;
    std::string& entityType = session_.entityType;
    DateTime& createTime = session_.createTime;
    DateTime& unlockZenTime = remote_.unlockZenTime;
    bool& openBanner = remote_.openBanner;
    int32_t& unlockZenCount = leaderboards_.unlockZenCount;
    DateTime& curDataTime = time_.curDataTime;  // the server date and time in UTC+8
    PlayerData& player = inventory_.player;
    std::optional<std::string>& m_PlacementId = videos_.m_PlacementId;
    std::optional<std::string>& m_RewardId = videos_.m_RewardId;
    std::string& newTime = time_.newTime;
    float& countSec = time_.countSec;
    std::optional<std::string>& channelName = session_.channelName;
    bool& isFirstLogin = telemetry_.isFirstLogin;
    Config::EventStep& lastStep = telemetry_.lastStep;
    InitCallback& initCB = session_.initCB;
    std::string& tapId = session_.tapId;
    static inline bool& enableUpdatePlayerStatistics = PlayerTelemetry::enableUpdatePlayerStatistics;
    engine::Random& nameRandom = session_.nameRandom;

    // The dialog up and the loading indicator, as the online code left them.
    using Dialog = OnlineDialogs::Dialog;
    std::optional<Dialog>& dialog = dialogs_.dialog;
    bool& loadingShown = dialogs_.loadingShown;
    // Hears of every reward list shown (a tool or test that wants to know sets it).
    std::function<void(const std::vector<GoodsInfo>&)>& onGoodsShown = dialogs_.onGoodsShown;
    // Presses a button of the dialog, as the player would; false when none is up.
    bool PressDialogOk() { return dialogs_.PressDialogOk(); }
    bool PressDialogCancel() { return dialogs_.PressDialogCancel(); }
    // The loading indicator over the whole screen.
    void SetLoading(bool loading) { dialogs_.SetLoading(loading); }
    // The message dialog (the ad flow opens it too).
    void ShowMessage(const std::string& text, std::function<void()> ok, bool notClose) {
        dialogs_.ShowMessage(text, std::move(ok), notClose);
    }

    AccountSDK();
    void Awake() override;
    // The periodic refresh of the server time, on real time (ServerTime::Update).
    void Update() override;
    // The real time (engine::Time::realtimeSinceStartup) at which the next refresh is due;
    // none before the login, which the refresh waits for.
    std::optional<double> TimeRefreshDue() const { return time_.RefreshDue(session_.LoggedIn()); }

    // --- session and login ---------------------------------------------------------------
    void initSDK(InitCallback cb) { session_.initSDK(std::move(cb)); }
    // `name` as typed, with a number added: "Sandy" is named "Sandy4821".
    void NewPlayer(const std::string& name, NewPlayerCallback callBack) {
        session_.NewPlayer(name, std::move(callBack));
    }
    void FinishCallBack() { compound_.FinishCallBack(); }
    void PlayFabErrorCommon(const backend::BackendError& error, bool showConform, bool setLoadingFalse) {
        calls_.PlayFabErrorCommon(error, showConform, setLoadingFalse);
    }
    // The backend login went through (the periodic refresh waits for it).
    bool LoggedIn() const { return session_.LoggedIn(); }
    // Backend requests sent and not yet answered (the headless tools wait for them).
    int PendingRequests() const { return calls_.pending(); }
    // Something of the online flow is under way: a backend request, or a store login retry
    // waiting for its time.
    bool Busy() const { return calls_.pending() > 0 || session_.ReLoginWaiting(); }

    // --- remote configuration and the server data --------------------------------------
    // The start-up title data with the version check, then the server time and together the
    // daily counters, the inventory and the two statistics of the gift and the Zen unlock.
    void InitServerDataReq(SdkCallback initCallback);
    void InitOtherDataReq(SdkCallback initCallback);
    void GetTitleDataByKeyList(const std::vector<std::string>& keys, TitleDataListCallback callBack);
    void GetTitleDataByKey(const std::string& key, TitleDataCallback callBack);
    static std::vector<std::string> CreateNormalDataKey() { return RemoteConfig::CreateNormalDataKey(); }
    // Applies the game-data keys present in `data`, in the order of CreateNormalDataKey; a
    // value that does not parse is logged with its key and stops it there. False then.
    bool SetGameNormalData(const std::map<std::string, std::string>& data) { return remote_.SetGameNormalData(data); }
    void GetGameData(SdkCallback callBack) { remote_.GetGameData(std::move(callBack)); }
    void GetServerTime(SdkCallback callback) { time_.GetServerTime(std::move(callback)); }

    // --- leaderboards and the daily challenge ------------------------------------------
    void HighScoreRank(int score) { leaderboards_.HighScoreRank(score); }
    void HighScoreZenRank(int score) { leaderboards_.HighScoreZenRank(score); }
    void HighScoreDailyRank(int score) { leaderboards_.HighScoreDailyRank(score); }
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
    void LoadPlayerDataJson(const backend::GetUserDataResult& result) { daily_.LoadPlayerDataJson(result); }
    void StartDailyCount(SdkCallback callBack);
    // Uses up one of today's tries and consumes the chosen items in one backend write
    // (DailyChallenge::StartDailyCountWithItems).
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
    void AdReportStart() { videos_.AdReportStart(); }
    void AdReportOpened() { videos_.AdReportOpened(); }
    void AdReportEnd() { videos_.AdReportEnd(); }
    void AdReportClosed() { videos_.AdReportClosed(); }
    // Claims the reward of the current flow.
    void AdFinishDeal() { videos_.AdFinishDeal(); }
    // A reward claim is on its way to the backend.
    bool RewardClaimPending() const { return videos_.RewardClaimPending(); }

    // --- telemetry (PlayerTelemetry) -----------------------------------------------------
    void GameInitEvent() { telemetry_.GameInitEvent(); }
    void GameStartEvent(const std::vector<GoodsInfo>& goodsInfo, bool isDaily, bool isZen) {
        telemetry_.GameStartEvent(goodsInfo, isDaily, isZen);
    }
    void GameEndEvent(const GameFigures& sc) { telemetry_.GameEndEvent(sc); }
    void GameSaveEvent(const GameFigures& sc) { telemetry_.GameSaveEvent(sc); }
    void GameLoadEvent(const GameFigures& sc) { telemetry_.GameLoadEvent(sc); }
    void GameRebirthEvent() { telemetry_.GameRebirthEvent(); }
    void GameCheatEvent(const GameFigures& sc) { telemetry_.GameCheatEvent(sc); }
    // A journey step of a new player, reported once each and in increasing order; `min` is
    // the lowest last step it may follow.
    void GameStepEvent(Config::EventStep step, Config::EventStep min) { telemetry_.GameStepEvent(step, min); }
    void GameErrorEvent(const std::string& error) { telemetry_.GameErrorEvent(error); }
    void PlayeAdEvent(const std::string& ADId) { telemetry_.PlayeAdEvent(ADId); }
    void CountPlayTimesStart() { telemetry_.CountPlayTimesStart(); }
    void CountPlayTimes() { telemetry_.CountPlayTimes(); }
    void CountPlayDuration(int sec) { telemetry_.CountPlayDuration(sec); }
    void CountAdTimes() { telemetry_.CountAdTimes(); }
    void CountAdFinish() { telemetry_.CountAdFinish(); }
};
