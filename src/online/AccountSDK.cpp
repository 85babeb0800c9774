#include "online/AccountSDK.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <cstdio>
#include <variant>
#include <utility>

#include "build_settings.h"
#include "online/AnyThingSDK.h"
#include "online/DailyRecord.h"
#include "online/DateTimeText.h"
#include "online/NetworkTime.h"
#include "online/PlayerEventBody.h"
#include "online/TitleValue.h"
#include "platform/backend/BackendClient.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"
#include "platform/store/StoreSdk.h"
#include "services/ConfigCtrl.h"
#include "services/DailyLevelValue.h"
#include "services/GameRoot.h"
#include "ui/UIManager.h"
#include "ui/UI_ConformCancelView.h"
#include "ui/UI_ConformView.h"
#include "ui/UI_GetGoodsView.h"

using backend::BackendClient;
using backend::BackendError;
using Code = Config::ErrorCode;
using engine::Log;

namespace {

constexpr int64_t kUtcPlus8Ms = 8 * 3'600'000LL;

// The start-up keys, in the order they are asked for.
const std::vector<std::string> kStartupKeys = {"VersionCode",  "VersionMin",    "VersoinRecommend",
                                               "DownLoadURL",  "UnlockZenTime", "OpenBanner"};

std::string RealNowText() {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", engine::Time::realtimeSinceStartup);
    return text;
}

void QuitApplication() { engine::Application::Quit(); }

// The service replaced a damaged or missing file (at its opening, or at a call after it
// found damage): the player hears of it once, before the answer is handled.
void ShowServiceNotice(AccountSDK& sdk) {
    if (sdk.client)
        if (auto notice = sdk.client->TakeDamagedDatabaseNotice())
            sdk.ShowMessage(Config::playfabError + *notice, {}, false);
}

}  // namespace

AccountSDK::AccountSDK() {
    aniconfig.clientId = build_settings::kStoreClientId;
    aniconfig.showSwitchAccount = false;
    // The switches hold for one run; a new facade is a new run.
    enableWritePlayerEvent = false;
    enableUpdatePlayerStatistics = false;
}

template <class Request, class Result>
void AccountSDK::Send(void (BackendClient::*call)(Request, std::function<void(const Result&)>,
                                                  std::function<void(const BackendError&)>),
                      std::type_identity_t<Request> request,
                      std::type_identity_t<std::function<void(const Result&)>> onResult,
                      std::type_identity_t<std::function<void(const BackendError&)>> onError) {
    if (!client) return;
    ++pending_;
    (client->*call)(
        std::move(request),
        Guard([this, onResult = std::move(onResult)](const Result& result) {
            --pending_;
            ShowServiceNotice(*this);
            if (onResult) onResult(result);
        }),
        Guard([this, onError = std::move(onError)](const BackendError& error) {
            --pending_;
            ShowServiceNotice(*this);
            if (onError) onError(error);
        }));
}

// --- dialogs -----------------------------------------------------------------------------------

void AccountSDK::SetLoading(bool loading) {
    loadingShown = loading;
    MainUI::UIManager::SetLoading(loading);
}

// The dialogs' buttons act through PressDialogOk and PressDialogCancel, as the tools do.
void AccountSDK::ShowMessage(const std::string& text, std::function<void()> ok, bool notClose) {
    dialog = Dialog{text, std::move(ok), {}, false, notClose};
    if (auto* view = MainUI::UIManager::PushUI<MainUI::UI_ConformView>(true))
        view->SetInfo(text, [this] { PressDialogOk(); }, notClose);
}

void AccountSDK::ShowQuestion(const std::string& text, std::function<void()> ok, std::function<void()> cancel) {
    dialog = Dialog{text, std::move(ok), std::move(cancel), true, false};
    if (auto* view = MainUI::UIManager::PushUI<MainUI::UI_ConformCancelView>(true))
        view->SetInfo(text, [this] { PressDialogOk(); }, [this] { PressDialogCancel(); });
}

void AccountSDK::ShowGoods(const std::vector<GoodsInfo>& goods, std::function<void()> closed) {
    goodsShown.push_back(goods);
    if (auto* view = MainUI::UIManager::PushUI<MainUI::UI_GetGoodsView>(true)) {
        view->SetInfo(goods, std::move(closed));
    } else if (closed) {
        closed();  // no screens (a tool or test without the UI): nothing to wait for
    }
}

bool AccountSDK::PressDialogOk() {
    if (!dialog) return false;
    // A question hides before its action runs; a message runs its action, then hides unless
    // it stays up. Either action may open the next dialog.
    Dialog shown = *dialog;
    if (shown.question || !shown.notClose) dialog.reset();
    if (shown.ok) shown.ok();
    return true;
}

bool AccountSDK::PressDialogCancel() {
    if (!dialog || !dialog->question) return false;
    Dialog shown = *dialog;
    dialog.reset();
    if (shown.cancel) shown.cancel();
    return true;
}

// --- session and login -------------------------------------------------------------------------

void AccountSDK::Awake() { lastUpdateRealtime_ = engine::Time::realtimeSinceStartup; }

void AccountSDK::Update() {
    const double now = engine::Time::realtimeSinceStartup;
    countSec += static_cast<float>(now - lastUpdateRealtime_);
    lastUpdateRealtime_ = now;
    // The backend refuses calls without a session: the refresh waits for the login.
    if (!loggedIn_ || countSec <= kTimeRefreshSeconds) return;
    countSec = 0;
    GetServerTime([this](Code) { Log::Info("=====update " + DateTimeText::Format(curDataTime, "MM-dd HH:mm:ss")); });
}

std::optional<double> AccountSDK::TimeRefreshDue() const {
    if (!loggedIn_) return std::nullopt;
    return lastUpdateRealtime_ + static_cast<double>(kTimeRefreshSeconds - countSec);
}

void AccountSDK::initSDK(InitCallback cb) {
    initCB = std::move(cb);
    ShowServiceNotice(*this);
    initTaptapAsync();
}

void AccountSDK::initTaptapAsync() {
    if (!storeSdk) return;
    storeSdk->Init({aniconfig.clientId, build_settings::kStoreClientToken, build_settings::kStoreServerUrl, "CN"});
    storeSdk->GetCurrentUser(Guard([this](std::optional<store::StoreUser> user) {
        if (user) {
            Log::Info("已登录");
            OnStoreUser(*user);
        } else {
            Log::Info("当前未登录");
            quickTapLoginAsync();
        }
    }));
}

void AccountSDK::quickTapLoginAsync() {
    if (!storeSdk) return;
    storeSdk->Login(Guard([this](const store::StoreUser& user) {
                        Log::Info("login success:" + user.objectId);
                        OnStoreUser(user);
                    }),
                    Guard([this](const store::StoreException& e) { OnStoreLoginError(e); }));
}

void AccountSDK::OnStoreUser(const store::StoreUser& user) {
    tapId = user.objectId;
    channelName = user.nickname;
    checkAnti(tapId);
}

void AccountSDK::OnStoreLoginError(const store::StoreException& e) {
    Log::Info("encounter exception:" + std::to_string(e.code) + " message:" + e.message);
    if (e.code == store::kLoginCancelled) {
        Log::Info("登录取消");
        StartRoutine(ReLogin());
        return;
    }
    ShowMessage("登录失败，请重试", QuitApplication, false);
}

engine::Routine AccountSDK::ReLogin() {
    reLoginWaiting_ = true;
    co_await engine::WaitForSeconds{2};
    reLoginWaiting_ = false;
    quickTapLoginAsync();
}

void AccountSDK::checkAnti(const std::string& userId) {
    if (!ageCheck) return;
    ageCheck->Init(aniconfig, Guard([this, userId](int code, const std::string& message) {
                       Log::Info("code: " + std::to_string(code) + " error Message: " + message);
                       if (code == store::AgeCheck::kAllowed)
                           initPlayFabSDK(userId);
                       else
                           ShowMessage("根据游戏适龄提示您无法游戏", QuitApplication, false);
                   }));
    ageCheck->Startup(userId, true);
}

void AccountSDK::initPlayFabSDK(const std::string& userId) {
    Log::Info("==============初始化playfab");
    if (prefs && prefs->HasKey("isFirstLogin")) {
        isFirstLogin = false;
    } else {
        isFirstLogin = true;
        if (prefs) prefs->SetInt("isFirstLogin", 1);
    }
    if (!client) return;
    if (client->TitleId().empty()) client->SetTitleId(build_settings::kBackendTitleId);
    backend::LoginWithCustomIDRequest request;
    request.CustomId = userId;
    request.CreateAccount = true;
    request.GetUserAccountInfo = true;
    Send(&BackendClient::LoginWithCustomID, std::move(request), [this](const backend::LoginResult& r) { OnLogin(r); },
         [this](const BackendError& e) { PlayFabErrorCommon(e, true, true); });
}

void AccountSDK::OnLogin(const backend::LoginResult& result) {
    Log::Info("==============初始化playfab===成功");
    loggedIn_ = true;
    GameStepEvent(Config::EventStep::InitEnd, Config::EventStep::InitEnd);
    GameInitEvent();
    NetworkTime* networkTime = NetworkTime::GetInstance();
    networkTime->InitTime();
    Log::Info(DateTimeText::Format(networkTime->GetCurrentTime(), "yyyyMMdd-hh:mm:ss"));

    entityId = result.Entity.Id;
    entityType = result.Entity.Type;
    roleId = result.PlayFabId;
    std::optional<std::string> displayName;
    if (result.AccountInfo) {
        displayName = result.AccountInfo->TitleInfo.DisplayName;
        createTime = DateTime::FromUnixMilliseconds(result.AccountInfo->Created);
    }
    roleName = displayName.value_or("");
    Log::Info("===createTime===" + DateTimeText::General(createTime));

    if (displayName && !displayName->empty()) {
        GameStepEvent(Config::EventStep::OldUser, Config::EventStep::InitEnd);
        isFirstLogin = false;
        InitServerDataReq([this](Code) {
            if (initCB) initCB(0);
            Log::Info("===玩家数据加载End===");
        });
    } else if (initCB) {
        initCB(1);
    }
}

void AccountSDK::NewPlayer(const std::string& name, NewPlayerCallback callBack) {
    Send(&BackendClient::UpdateUserTitleDisplayName, backend::UpdateUserTitleDisplayNameRequest{name},
         [this, name, callBack](const backend::UpdateUserTitleDisplayNameResult&) {
             roleName = name;
             InitServerDataReq([callBack](Code) {
                 if (callBack) callBack(Code::Success, std::nullopt);
                 Log::Info("===玩家数据加载完毕===");
             });
         },
         [this, callBack](const BackendError& e) {
             PlayFabErrorCommon(e, true, true);
             if (callBack) callBack(Code::NameError, e.GenerateErrorReport());
         });
}

void AccountSDK::BeginCompound(int32_t count, SdkCallback callBack) {
    ++waitGeneration_;
    waitCount = count;
    waitCallBack = std::move(callBack);
}

void AccountSDK::FinishOf(int generation) {
    if (generation == waitGeneration_) FinishCallBack();
}

void AccountSDK::FinishCallBack() {
    const int32_t before = waitCount--;
    if (before != 1 || !waitCallBack) return;
    SdkCallback done = std::move(waitCallBack);
    waitCallBack = nullptr;
    done(Code::Success);
}

void AccountSDK::PlayFabErrorCommon(const BackendError& error, bool showConform, bool setLoadingFalse) {
    const std::string report = error.GenerateErrorReport();
    Log::Warning("========Something went wrong with your API call.  :(");
    Log::Warning("=" + report);
    Log::Warning("========PlayFabError Finish=========================");
    GameErrorEvent(Config::playfabError + report);
    if (showConform) ShowMessage(Config::playfabError + report, {}, false);
    if (setLoadingFalse) SetLoading(false);
}

// --- remote configuration ------------------------------------------------------------------------

void AccountSDK::GetTitleDataByKeyList(const std::vector<std::string>& keys, TitleDataListCallback callBack) {
    Send(&BackendClient::GetTitleData, backend::GetTitleDataRequest{keys},
         [callBack](const backend::GetTitleDataResult& r) {
             if (callBack) callBack(Code::Success, &r.Data);
         },
         [this, callBack](const BackendError& e) {
             PlayFabErrorCommon(e, true, true);
             if (callBack) callBack(Code::CommonError, nullptr);
         });
}

void AccountSDK::GetTitleDataByKey(const std::string& key, TitleDataCallback callBack) {
    GetTitleDataByKeyList({key}, [key, callBack](Code code, const std::map<std::string, std::string>* data) {
        if (!callBack) return;
        const auto it = data ? data->find(key) : decltype(data->end()){};
        if (code == Code::Success && data && it != data->end())
            callBack(Code::Success, it->second);
        else
            callBack(Code::CommonError, std::nullopt);
    });
}

void AccountSDK::InitServerDataReq(SdkCallback initCallback) {
    Log::Info("===游戏数据加载Start===");
    GetTitleDataByKeyList(kStartupKeys, [this, initCallback](Code code, const std::map<std::string, std::string>* data) {
        if (code != Code::Success || !data) return;  // the error dialog is up
        Log::Info("===游戏数据加载完毕===");
        ApplyStartupData(*data, initCallback);
    });
}

void AccountSDK::StopStartup(const std::string& why) {
    Log::Error("start-up stopped: " + why);
    SetLoading(false);
    ShowMessage(Config::playfabError + why, {}, true);
}

void AccountSDK::ApplyStartupData(const std::map<std::string, std::string>& data, const SdkCallback& initCallback) {
    // Each key in turn; a missing or malformed one stops the start-up there, named in the log
    // (with its value) and on screen.
    auto text = [&](const char* key) -> const std::string* {
        const auto it = data.find(key);
        if (it != data.end()) return &it->second;
        StopStartup(std::string("the title data has no \"") + key + "\"");
        return nullptr;
    };
    auto number = [&](const char* key) -> std::optional<int32_t> {
        const std::string* value = text(key);
        if (!value) return std::nullopt;
        const auto n = TitleValue::Int(*value);
        if (!n) StopStartup(std::string("title data \"") + key + "\" = " + TitleValue::Shown(*value) +
                            " is not a whole number");
        return n;
    };

    const auto versionCode = number("VersionCode");
    if (!versionCode) return;
    if (configCtrl) configCtrl->versionCode = *versionCode;
    const std::string* url = text("DownLoadURL");
    if (!url) return;
    if (configCtrl) configCtrl->DownLoadURL = *url;
    const std::string* unlockZen = text("UnlockZenTime");
    if (!unlockZen) return;
    const auto unlockTime = TitleValue::Date(*unlockZen);
    if (!unlockTime)
        return StopStartup("title data \"UnlockZenTime\" = " + TitleValue::Shown(*unlockZen) + " is not a date-time");
    unlockZenTime = *unlockTime;
    const std::string* banner = text("OpenBanner");
    if (!banner) return;
    openBanner = *banner == "true";

    // The version check.
    const auto version = TitleValue::Int(GameRoot::inst ? GameRoot::inst->version : std::string("0")).value_or(0);
    const auto versionMin = number("VersionMin");
    if (!versionMin) return;
    const std::string downloadUrl = *url;
    if (version < *versionMin) {
        SetLoading(false);
        ShowMessage(Config::verionTip, [downloadUrl] { engine::Application::OpenURL(downloadUrl); }, true);
        return;
    }
    const auto recommended = number("VersoinRecommend");
    if (!recommended) return;
    if (version >= *recommended) {
        InitOtherDataReq(initCallback);
        return;
    }
    SetLoading(false);
    auto goOn = Guard([this, initCallback] {
        InitOtherDataReq(initCallback);
        SetLoading(true);
    });
    ShowQuestion(
        Config::verionReTip,
        [downloadUrl, goOn] {
            engine::Application::OpenURL(downloadUrl);
            goOn();
        },
        goOn);
}

void AccountSDK::InitOtherDataReq(SdkCallback initCallback) {
    Log::Info("===玩家数据加载Start===");
    BeginCompound(4, std::move(initCallback));
    const int generation = waitGeneration_;
    GetServerTime([this, generation](Code) {
        auto finish = [this, generation](Code) { FinishOf(generation); };
        GetPlayerDataJson(finish);
        GetCharacterInventory(finish);
        GetPlayerStatisticsNewGift(finish);
        GetPlayerStatisticsUnlockZen(finish);
    });
}

std::vector<std::string> AccountSDK::CreateNormalDataKey() {
    return {"VersionConfig", "VersionCode",  "SpeedAdd",       "BeginSpeed",
            "HighSpeed",     "ZenSpeed",     "MaxSpeed",       "BeginToHighMatchNumber",
            "ScorePowNum",   "MatchSpeed",   "MatchSpeedTime", "SandBeginSpeed",
            "SandMaxSpeed",  "EnableWritePlayerEvent",         "EnableUpdatePlayerStatistics"};
}

bool AccountSDK::SetGameNormalData(const std::map<std::string, std::string>& data) {
    using Target = std::variant<std::string*, int32_t*, float*, bool*>;
    ConfigCtrl* c = configCtrl;
    auto at = [c](auto ConfigCtrl::*field) { return c ? &(c->*field) : nullptr; };
    const std::pair<const char*, Target> targets[] = {
        {"VersionConfig", at(&ConfigCtrl::versionConfig)},
        {"VersionCode", at(&ConfigCtrl::versionCode)},
        {"SpeedAdd", at(&ConfigCtrl::addSpeed)},
        {"BeginSpeed", at(&ConfigCtrl::beginSpeed)},
        {"HighSpeed", at(&ConfigCtrl::highSpeed)},
        {"ZenSpeed", at(&ConfigCtrl::zenSpeed)},
        {"MaxSpeed", at(&ConfigCtrl::maxSpeed)},
        {"BeginToHighMatchNumber", at(&ConfigCtrl::beginToHighMatchNumer)},
        {"ScorePowNum", at(&ConfigCtrl::scorePowNum)},
        {"MatchSpeed", at(&ConfigCtrl::matchSpeed)},
        {"MatchSpeedTime", at(&ConfigCtrl::matchSpeedTime)},
        {"SandBeginSpeed", at(&ConfigCtrl::sandBeginSpeed)},
        {"SandMaxSpeed", at(&ConfigCtrl::sandMaxSpeed)},
        {"EnableWritePlayerEvent", &enableWritePlayerEvent},
        {"EnableUpdatePlayerStatistics", &enableUpdatePlayerStatistics},
    };
    for (const auto& [key, target] : targets) {
        const auto it = data.find(key);
        if (it == data.end()) continue;
        const std::string& value = it->second;
        const char* fault = std::visit(
            [&value](auto* field) -> const char* {
                using T = std::remove_pointer_t<decltype(field)>;
                std::optional<T> parsed;
                if constexpr (std::is_same_v<T, std::string>) parsed = value;
                else if constexpr (std::is_same_v<T, int32_t>) parsed = TitleValue::Int(value);
                else if constexpr (std::is_same_v<T, float>) parsed = TitleValue::Float(value);
                else parsed = TitleValue::Bool(value);
                if (!parsed) {
                    if constexpr (std::is_same_v<T, int32_t>) return "a whole number";
                    else if constexpr (std::is_same_v<T, float>) return "a number";
                    else return "true or false";
                }
                if (field) *field = *parsed;
                return nullptr;
            },
            target);
        if (fault) {
            Log::Error(std::string("game data: title data \"") + key + "\" = " + TitleValue::Shown(value) + " is not " +
                       fault + "; the keys after it keep their values");
            return false;
        }
    }
    return true;
}

void AccountSDK::GetGameData(SdkCallback callBack) {
    Send(&BackendClient::GetTitleData, backend::GetTitleDataRequest{CreateNormalDataKey()},
         [this, callBack](const backend::GetTitleDataResult& r) {
             SetGameNormalData(r.Data);
             if (callBack) callBack(Code::Success);
         },
         [this, callBack](const BackendError& e) {
             PlayFabErrorCommon(e, true, true);
             if (callBack) callBack(Code::CommonError);
         });
}

void AccountSDK::GetServerTime(SdkCallback callback) {
    Log::Info("=====查询时间");
    if (curDataTime.year != 1) {
        // Set once; from then on it runs on with the real-time clock.
        const double now = engine::Time::realtimeSinceStartup;
        double then = now;
        if (std::from_chars(newTime.data(), newTime.data() + newTime.size(), then).ec != std::errc()) then = now;
        curDataTime = curDataTime.AddMilliseconds(static_cast<int64_t>((now - then) * 1000));
        newTime = RealNowText();
        if (callback) callback(Code::Success);
        return;
    }
    auto fallBack = [this, callback] {
        curDataTime = NetworkTime::GetInstance()->GetCurrentTime();
        newTime = RealNowText();
        if (callback) callback(Code::Success);
    };
    if (!client) return fallBack();
    Send(&BackendClient::GetTime, backend::GetTimeRequest{},
         [this, callback](const backend::GetTimeResult& r) {
             const DateTime utc = DateTime::FromUnixMilliseconds(r.Time);
             const DateTime china = utc.AddMilliseconds(kUtcPlus8Ms);
             Log::Info("=====UTC时间：" + DateTimeText::General(utc) + "=====中国标准时间：" +
                       DateTimeText::General(china));
             curDataTime = china;
             newTime = RealNowText();
             if (callback) callback(Code::Success);
         },
         [fallBack](const BackendError&) { fallBack(); });
}

// --- leaderboards and the daily challenge ----------------------------------------------------

void AccountSDK::SubmitScore(const char* statistic, int score, const char* successLog) {
    if (score == 0) return;
    backend::UpdatePlayerStatisticsRequest request;
    request.Statistics.push_back({statistic, score});
    Send(&BackendClient::UpdatePlayerStatistics, std::move(request),
         [successLog](const backend::UpdatePlayerStatisticsResult&) { Log::Info(successLog); },
         [this](const BackendError& e) { PlayFabErrorCommon(e, true, true); });
}

void AccountSDK::HighScoreRank(int score) {
    SubmitScore(kHighScoreAllTime, score, "Successfully submitted high score");
}

void AccountSDK::HighScoreZenRank(int score) {
    SubmitScore(kHighScoreZen, score, "Successfully submitted high score zen");
}

void AccountSDK::HighScoreDailyRank(int score) {
    SubmitScore(kHighScoreDaily, score, "Successfully submitted daily high score");
}

void AccountSDK::ReadLeaderboard(const char* statistic, int32_t maxResults, GetAllRankCallback callBack) {
    Send(&BackendClient::GetLeaderboard, backend::GetLeaderboardRequest{statistic, 0, maxResults},
         [callBack](const backend::GetLeaderboardResult& r) {
             if (callBack) callBack(Code::Success, &r);
         },
         [this](const BackendError& e) { PlayFabErrorCommon(e, true, true); });
}

void AccountSDK::ReadLeaderboardAroundPlayer(const char* statistic, GetAllRankOfMineCallback callBack) {
    Send(&BackendClient::GetLeaderboardAroundPlayer, backend::GetLeaderboardAroundPlayerRequest{statistic, std::nullopt},
         [callBack](const backend::GetLeaderboardAroundPlayerResult& r) {
             if (callBack) callBack(Code::Success, &r);
         },
         [this](const BackendError& e) { PlayFabErrorCommon(e, true, true); });
}

void AccountSDK::GetAllRank(GetAllRankCallback callBack) { ReadLeaderboard(kHighScoreAllTime, 100, std::move(callBack)); }
void AccountSDK::GetZenRank(GetAllRankCallback callBack) { ReadLeaderboard(kHighScoreZen, 100, std::move(callBack)); }
void AccountSDK::GetDailyRank(GetAllRankCallback callBack) { ReadLeaderboard(kHighScoreDaily, 100, std::move(callBack)); }
void AccountSDK::GetDailyRankMaxFive(GetAllRankCallback callBack) {
    ReadLeaderboard(kHighScoreDaily, 5, std::move(callBack));
}
void AccountSDK::GetAllRankOfMine(GetAllRankOfMineCallback callBack) {
    ReadLeaderboardAroundPlayer(kHighScoreAllTime, std::move(callBack));
}
void AccountSDK::GetZenRankOfMine(GetAllRankOfMineCallback callBack) {
    ReadLeaderboardAroundPlayer(kHighScoreZen, std::move(callBack));
}
void AccountSDK::GetDailyRankOfMine(GetAllRankOfMineCallback callBack) {
    ReadLeaderboardAroundPlayer(kHighScoreDaily, std::move(callBack));
}

void AccountSDK::GetPlayerStatisticsNewGift(SdkCallback callback) {
    Send(&BackendClient::GetPlayerStatistics, backend::GetPlayerStatisticsRequest{{kNewGiftTimes}},
         [this, callback](const backend::GetPlayerStatisticsResult& r) {
             // Never watched the gift video: the gift is still there.
             if (r.Statistics.empty()) player.haveNewGift = true;
             if (callback) callback(Code::Success);
         },
         [this](const BackendError& e) { PlayFabErrorCommon(e, true, true); });
}

void AccountSDK::GetPlayerStatisticsUnlockZen(SdkCallback callback) {
    if (createTime.TotalMilliseconds() < unlockZenTime.TotalMilliseconds()) {
        // Accounts older than the unlock date have Zen mode from the start.
        if (configCtrl) configCtrl->zenUnlock = true;
        if (callback) callback(Code::Success);
        return;
    }
    Send(&BackendClient::GetPlayerStatistics, backend::GetPlayerStatisticsRequest{{kUnlockZenTimes}},
         [this, callback](const backend::GetPlayerStatisticsResult& r) {
             const int32_t watched = r.Statistics.empty() ? 0 : r.Statistics.front().Value;
             if (watched < 3) unlockZenCount = std::max(watched, int32_t{0});
             if (configCtrl) configCtrl->zenUnlock = watched >= 3;
             if (callback) callback(Code::Success);
         },
         [this](const BackendError& e) { PlayFabErrorCommon(e, true, true); });
}

void AccountSDK::GetDailyLevelData(DailyLevelDataCallback callBack) {
    const std::string precise = DateTimeText::Format(curDataTime, "yyyy-MM-dd");
    const std::string uncertain = DateTimeText::Format(curDataTime, "MM-dd");
    std::vector<std::string> keys = CreateNormalDataKey();
    keys.push_back(precise);
    keys.push_back(uncertain);
    Send(&BackendClient::GetTitleData, backend::GetTitleDataRequest{std::move(keys)},
         [this, callBack, precise, uncertain](const backend::GetTitleDataResult& r) {
             SetGameNormalData(r.Data);
             auto it = r.Data.find(precise);
             if (it == r.Data.end()) it = r.Data.find(uncertain);
             if (it == r.Data.end()) {
                 if (callBack) callBack(Code::Success, std::nullopt);
                 return;
             }
             std::string why;
             auto level = DailyLevelValue::Decode(it->second, why);
             if (!level) {
                 // A level the maker got wrong: the built-in level stands in, and the fault is
                 // reported so it gets mended.
                 const std::string fault = "the daily level \"" + it->first + "\" cannot be read: " + why;
                 Log::Error(fault);
                 GameErrorEvent(fault);
                 if (callBack) callBack(Code::Success, std::nullopt);
                 return;
             }
             if (callBack) callBack(Code::Success, std::move(*level));
         },
         [this, callBack](const BackendError& e) {
             PlayFabErrorCommon(e, true, true);
             if (callBack) callBack(Code::CommonError, std::nullopt);
         });
}

void AccountSDK::GetPlayerData(UserDataCallback callBack, const std::string& key) {
    Log::Info("GetPlayerData Start");
    Send(&BackendClient::GetUserData, backend::GetUserDataRequest{{key}},
         [callBack](const backend::GetUserDataResult& r) {
             Log::Info("GetPlayerData End");
             if (callBack) callBack(Code::Success, &r);
         },
         [this, callBack](const BackendError& e) {
             PlayFabErrorCommon(e, true, true);
             if (callBack) callBack(Code::CommonError, nullptr);
         });
}

void AccountSDK::UpdatePlayerData(SdkCallback callBack, const std::string& key, const std::string& value) {
    Log::Info("UpdatePlayerData Start");
    backend::UpdateUserDataRequest request;
    request.Data[key] = value;
    Send(&BackendClient::UpdateUserData, std::move(request),
         [callBack](const backend::UpdateUserDataResult&) {
             Log::Info("UpdatePlayerData End");
             if (callBack) callBack(Code::Success);
         },
         [this, callBack](const BackendError& e) {
             PlayFabErrorCommon(e, true, true);
             if (callBack) callBack(Code::CommonError);
         });
}

std::string AccountSDK::TodayKey() const { return DailyRecord::DateKey(curDataTime); }

bool AccountSDK::TakeRecord(const backend::GetUserDataResult& result) {
    const auto it = result.Data.find(DailyRecord::kUserDataKey);
    if (it == result.Data.end()) return false;
    auto record = DailyRecord::Parse(it->second.Value);
    if (!record) {
        Log::Warning("the daily tries record is not a JSON object; it starts afresh today");
        return false;
    }
    player.playerDataJson = std::move(*record);
    return true;
}

std::string AccountSDK::RecordText() const {
    return player.playerDataJson->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AccountSDK::WriteRecord(SdkCallback done) {
    UpdatePlayerData(std::move(done), DailyRecord::kUserDataKey, RecordText());
}

void AccountSDK::GetPlayerDataJson(SdkCallback callback) {
    GetPlayerData(
        [this, callback](Code code, const backend::GetUserDataResult* result) {
            if (code == Code::Success && result) LoadPlayerDataJson(*result);
            if (callback) callback(code);
        },
        DailyRecord::kUserDataKey);
}

void AccountSDK::LoadPlayerDataJson(const backend::GetUserDataResult& result) {
    const std::string today = TodayKey();
    if (TakeRecord(result)) {
        const auto left = DailyRecord::Today(*player.playerDataJson, DailyRecord::kLeft, today);
        const auto add = DailyRecord::Today(*player.playerDataJson, DailyRecord::kAdd, today);
        if (left) player.leftCount = *left;
        if (add) player.addCount = *add;
        if (left && add) return;
    }
    // A new day (or a record without today's counters): today starts with the base tries.
    if (!player.playerDataJson) player.playerDataJson = DailyRecord::Json::object();
    DailyRecord::Replace(*player.playerDataJson, DailyRecord::kLeft, today, Config::DailyCount);
    DailyRecord::Replace(*player.playerDataJson, DailyRecord::kAdd, today, 0);
    player.addCount = 0;
    player.leftCount = Config::DailyCount;
    ++waitCount;
    const int generation = waitGeneration_;
    WriteRecord([this, generation](Code) { FinishOf(generation); });
}

bool AccountSDK::UseDailyTry(const backend::GetUserDataResult& result) {
    const std::string today = TodayKey();
    std::optional<int32_t> left;
    if (TakeRecord(result)) left = DailyRecord::Today(*player.playerDataJson, DailyRecord::kLeft, today);
    if (left) player.leftCount = *left;
    if (left && *left == 0) return false;
    if (left) {
        --player.leftCount;
        DailyRecord::Replace(*player.playerDataJson, DailyRecord::kLeft, today, player.leftCount);
    } else {
        if (!player.playerDataJson) player.playerDataJson = DailyRecord::Json::object();
        DailyRecord::Replace(*player.playerDataJson, DailyRecord::kLeft, today, Config::DailyCount - 1);
        DailyRecord::Replace(*player.playerDataJson, DailyRecord::kAdd, today, 0);
        player.addCount = 0;
        player.leftCount = Config::DailyCount - 1;
    }
    return true;
}

void AccountSDK::StartDailyCount(SdkCallback callBack) {
    BeginCompound(2, callBack);
    const int generation = waitGeneration_;
    GetPlayerData(
        [this, callBack, generation](Code code, const backend::GetUserDataResult* result) {
            if (code != Code::Success || !result) return;  // ends at the error dialog
            if (!UseDailyTry(*result)) {
                // No try left: nothing is written, and the compound operation is over.
                if (generation == waitGeneration_) waitCallBack = nullptr;
                if (callBack) callBack(Code::ConutNot);
                return;
            }
            WriteRecord([this, generation](Code) { FinishOf(generation); });
            FinishOf(generation);
        },
        DailyRecord::kUserDataKey);
}

void AccountSDK::StartDailyCountWithItems(const std::vector<GoodsInfo>& goodsList, SdkCallback callBack) {
    if (goodsList.empty()) {
        StartDailyCount(std::move(callBack));
        return;
    }
    std::optional<backend::ConsumeItemsRequest> request = ConsumeRequestOf(goodsList);
    if (!request || ResendFailedDailyStart(*request, callBack)) return;
    GetPlayerData(
        [this, request = std::move(*request), callBack](Code code, const backend::GetUserDataResult* result) mutable {
            if (code != Code::Success || !result) return;  // ends at the error dialog
            std::function<void()> restore = CountersAsTheyAre();  // for a write that does not go through
            if (!UseDailyTry(*result)) {
                if (callBack) callBack(Code::ConutNot);
                return;
            }
            request.Data[DailyRecord::kUserDataKey] = RecordText();
            failedDailyStart_ = FailedDailyStart{request, TodayKey(), player.playerDataJson, player.leftCount,
                                                 player.addCount};
            SendConsumeItems(std::move(request), callBack, restore);
        },
        DailyRecord::kUserDataKey);
}

std::function<void()> AccountSDK::CountersAsTheyAre() {
    return [this, record = player.playerDataJson, left = player.leftCount, add = player.addCount] {
        player.playerDataJson = record;
        player.leftCount = left;
        player.addCount = add;
    };
}

bool AccountSDK::ResendFailedDailyStart(const backend::ConsumeItemsRequest& request, const SdkCallback& callBack) {
    if (!failedDailyStart_ || failedDailyStart_->day != TodayKey()) return false;
    const auto sameItem = [](const backend::ConsumeItemRequest& a, const backend::ConsumeItemRequest& b) {
        return a.ItemInstanceId == b.ItemInstanceId && a.ConsumeCount == b.ConsumeCount;
    };
    const auto& items = failedDailyStart_->request.Items;
    if (!std::equal(items.begin(), items.end(), request.Items.begin(), request.Items.end(), sameItem)) return false;
    std::function<void()> restore = CountersAsTheyAre();
    player.playerDataJson = failedDailyStart_->record;
    player.leftCount = failedDailyStart_->leftCount;
    player.addCount = failedDailyStart_->addCount;
    SendConsumeItems(failedDailyStart_->request, callBack, restore);
    return true;
}

void AccountSDK::AddDailyCount(SdkCallback callBack) {
    constexpr int32_t kVideoTries = 3;
    BeginCompound(2, std::move(callBack));
    const int generation = waitGeneration_;
    GetPlayerData(
        [this, generation](Code code, const backend::GetUserDataResult* result) {
            if (code != Code::Success || !result) return;  // ends at the error dialog
            const std::string today = TodayKey();
            std::optional<int32_t> left, add;
            if (TakeRecord(*result)) {
                left = DailyRecord::Today(*player.playerDataJson, DailyRecord::kLeft, today);
                add = DailyRecord::Today(*player.playerDataJson, DailyRecord::kAdd, today);
            }
            if (left) player.leftCount = *left;
            if (add) player.addCount = *add;
            if (left && add) {
                constexpr int32_t kMax = std::numeric_limits<int32_t>::max() - kVideoTries;
                player.leftCount = std::min(player.leftCount, kMax) + kVideoTries;
                player.addCount = std::min(player.addCount, kMax) + kVideoTries;
            } else {
                if (!player.playerDataJson) player.playerDataJson = DailyRecord::Json::object();
                player.leftCount = Config::DailyCount + kVideoTries;
                player.addCount = kVideoTries;
            }
            DailyRecord::Replace(*player.playerDataJson, DailyRecord::kLeft, today, player.leftCount);
            DailyRecord::Replace(*player.playerDataJson, DailyRecord::kAdd, today, player.addCount);
            WriteRecord([this, generation](Code) { FinishOf(generation); });
            FinishOf(generation);
        },
        DailyRecord::kUserDataKey);
}

// --- inventory ---------------------------------------------------------------------------------

void AccountSDK::GetCharacterInventory(SdkCallback callBack) {
    Log::Info("查询背包");
    Send(&BackendClient::GetUserInventory, backend::GetUserInventoryRequest{},
         [this, callBack](const backend::GetUserInventoryResult& r) {
             player.LoadPackage(r.Inventory);
             Log::Info("查询背包完毕");
             if (callBack) callBack(Code::Success);
         },
         [this, callBack](const BackendError& e) {
             PlayFabErrorCommon(e, true, true);
             if (callBack) callBack(Code::CommonError);
         });
}

void AccountSDK::ConsumeItem(const std::string& instanceId, int count, SdkCallback callBack) {
    Send(&BackendClient::ConsumeItem, backend::ConsumeItemRequest{instanceId, count},
         [this, callBack](const backend::ConsumeItemResult& r) {
             player.RemoveItemByInstanceId(r.ItemInstanceId, r.RemainingUses);
             if (callBack) callBack(Code::Success);
         },
         [this](const BackendError& e) { PlayFabErrorCommon(e, true, true); });
}

void AccountSDK::ConsumeItemList(const std::vector<GoodsInfo>& goodsList, SdkCallback callBack) {
    if (goodsList.empty()) {
        if (callBack) callBack(Code::Success);
        return;
    }
    if (std::optional<backend::ConsumeItemsRequest> request = ConsumeRequestOf(goodsList))
        SendConsumeItems(std::move(*request), std::move(callBack), {});
}

std::optional<backend::ConsumeItemsRequest> AccountSDK::ConsumeRequestOf(const std::vector<GoodsInfo>& goodsList) {
    // One entry per instance, of as many uses as the list names it, in the order of first
    // appearance.
    backend::ConsumeItemsRequest request;
    for (const GoodsInfo& goods : goodsList) {
        const auto held = player.packageMap ? player.packageMap->find(goods.goodsId) : decltype(player.packageMap->end()){};
        if (!player.packageMap || held == player.packageMap->end() || !held->second->ItemInstanceId) {
            // Only held items can be chosen; one that is not held cannot start the game.
            const std::string why = "item " + std::to_string(goods.goodsId) + " is not in the inventory";
            Log::Error("ConsumeItemList: " + why);
            SetLoading(false);
            ShowMessage(Config::playfabError + why, {}, false);
            return std::nullopt;
        }
        const std::string& instance = *held->second->ItemInstanceId;
        auto it = std::find_if(request.Items.begin(), request.Items.end(),
                               [&](const backend::ConsumeItemRequest& i) { return i.ItemInstanceId == instance; });
        if (it == request.Items.end())
            request.Items.push_back({instance, 1});
        else
            ++it->ConsumeCount;
    }
    return request;
}

void AccountSDK::SendConsumeItems(backend::ConsumeItemsRequest request, SdkCallback callBack,
                                  std::function<void()> failed) {
    std::vector<backend::ConsumeItemRequest> asked = request.Items;
    Send(&BackendClient::ConsumeItems, std::move(request),
         [this, callBack, asked = std::move(asked)](const backend::ConsumeItemsResult& r) {
             failedDailyStart_.reset();
             for (const backend::ConsumeItemResult& item : r.Items)
                 player.RemoveItemByInstanceId(item.ItemInstanceId, item.RemainingUses);
             for (const backend::ConsumeItemRequest& item : asked)
                 Log::Info(item.ItemInstanceId + " == " + std::to_string(item.ConsumeCount));
             if (callBack) callBack(Code::Success);
         },
         [this, failed](const BackendError& e) {
             if (failed) failed();
             PlayFabErrorCommon(e, true, true);
         });
}

void AccountSDK::UnlockContainer(const std::string& ItemId, SdkCallback callBack) {
    UnlockContainerAttempt(ItemId, std::move(callBack), kMissingContainerRetries);
}

void AccountSDK::UnlockContainerAttempt(const std::string& ItemId, SdkCallback callBack, int retriesLeft) {
    Send(&BackendClient::UnlockContainerItem, backend::UnlockContainerItemRequest{ItemId},
         [this, callBack](const backend::UnlockContainerItemResult& r) {
             player.RemoveOneItemByInstanceId(r.UnlockedItemInstanceId);
             player.AddItemByContainer(r.GrantedItems);
             std::vector<GoodsInfo> shown;
             for (const backend::ItemInstance& item : r.GrantedItems)
                 if (const auto id = PlayerData::ItemIdOf(item.ItemId)) shown.push_back(GoodsInfo{*id, 1, std::nullopt});
             if (callBack) callBack(Code::Success);
             if (!shown.empty()) ShowGoods(shown);
         },
         [this, ItemId, callBack, retriesLeft](const BackendError& e) {
             const std::string report = e.GenerateErrorReport();
             if (report.find("Missing container") == std::string::npos || retriesLeft <= 0) {
                 PlayFabErrorCommon(e, true, true);
                 return;
             }
             // The local inventory was out of date: reload it and try once more.
             GetCharacterInventory([this, ItemId, callBack, retriesLeft, report](Code) {
                 GameErrorEvent("Deal!===" + report);
                 UnlockContainerAttempt(ItemId, callBack, retriesLeft - 1);
             });
         });
}

// --- rewarded videos ---------------------------------------------------------------------------

void AccountSDK::TakePlacement(const backend::GetAdPlacementsResult& result) {
    if (result.AdPlacements.empty()) {
        m_PlacementId.reset();
        m_RewardId.reset();
        return;
    }
    m_PlacementId = result.AdPlacements.front().PlacementId;
    m_RewardId = result.AdPlacements.front().RewardId;
}

void AccountSDK::GetAdPlacements(const std::string& AppId, SdkCallback callback) {
    if (!AnyThingSDK::instance) {
        ShowMessage(Config::adErrorInit, {}, false);
        SetLoading(false);
        return;
    }
    adFinishCallBack = std::move(callback);
    SetLoading(true);
    Send(&BackendClient::GetAdPlacements, backend::GetAdPlacementsRequest{AppId},
         [this](const backend::GetAdPlacementsResult& r) {
             Log::Info("======#PlayFab GetAdPlacements");
             TakePlacement(r);
             if (AnyThingSDK::instance) AnyThingSDK::instance->tryPlayAd();
         },
         [this](const BackendError& e) { PlayFabErrorCommon(e, true, true); });
    PlayeAdEvent(AppId);
}

void AccountSDK::GetAdPlacementsImt(const std::string& AppId, SdkCallback callback) {
    adFinishCallBack = std::move(callback);
    SetLoading(true);
    Send(&BackendClient::GetAdPlacements, backend::GetAdPlacementsRequest{AppId},
         [this](const backend::GetAdPlacementsResult& r) {
             Log::Info("======#PlayFab GetAdPlacementsImt");
             TakePlacement(r);
             // Without a placement nothing is claimed and no close of a video follows: the
             // loading indicator ends here, or it would stay over the screen.
             if (!m_RewardId) SetLoading(false);
             AdFinishDeal();
         },
         [this](const BackendError& e) { PlayFabErrorCommon(e, true, true); });
    PlayeAdEvent(AppId);
}

void AccountSDK::ReportAdActivity(backend::AdActivity activity, const char* successLog) {
    if (!m_RewardId) return;
    Send(&BackendClient::ReportAdActivity, backend::ReportAdActivityRequest{m_PlacementId.value_or(""), *m_RewardId, activity},
         [successLog](const backend::ReportAdActivityResult&) { Log::Info(successLog); },
         [this](const BackendError& e) { PlayFabErrorCommon(e, true, true); });
}

void AccountSDK::AdReportStart() { ReportAdActivity(backend::AdActivity::Start, "======#PlayFab ReportAdActivity Start"); }
void AccountSDK::AdReportOpened() {
    ReportAdActivity(backend::AdActivity::Opened, "======#PlayFab ReportAdActivity Opened");
}
void AccountSDK::AdReportEnd() { ReportAdActivity(backend::AdActivity::End, "======#PlayFab ReportAdActivity End"); }
void AccountSDK::AdReportClosed() {
    ReportAdActivity(backend::AdActivity::Closed, "======#PlayFab ReportAdActivity Closed");
}

void AccountSDK::FinishAdFlow() {
    SdkCallback done = std::move(adFinishCallBack);
    adFinishCallBack = nullptr;
    if (done) done(Code::Success);
}

void AccountSDK::AdFinishDeal() {
    if (!m_RewardId) {
        FinishAdFlow();
        return;
    }
    ++claimPending_;
    Send(&BackendClient::RewardAdActivity, backend::RewardAdActivityRequest{m_PlacementId.value_or(""), *m_RewardId},
         [this](const backend::RewardAdActivityResult& r) {
             --claimPending_;
             Log::Info("======#PlayFab RewardAd End");
             player.AddItemByReward(r.RewardResults);
             SetLoading(false);
             std::vector<GoodsInfo> shown;
             for (const backend::ItemInstance& item : r.RewardResults.GrantedItems)
                 if (const auto id = PlayerData::ItemIdOf(item.ItemId)) shown.push_back(GoodsInfo{*id, 1, std::nullopt});
             if (shown.empty()) {
                 FinishAdFlow();
                 return;
             }
             // The screen's callback follows the reward screen and the inventory reload.
             ShowGoods(shown, Guard([this] { GetCharacterInventory([this](Code) { FinishAdFlow(); }); }));
         },
         [this](const BackendError& e) {
             --claimPending_;
             PlayFabErrorCommon(e, true, true);
         });
}

// --- telemetry ---------------------------------------------------------------------------------

void AccountSDK::WriteEvent(const char* name, nlohmann::ordered_json body, const char* successLog) {
    if (!enableWritePlayerEvent) return;
    Send(&BackendClient::WritePlayerEvent, backend::WritePlayerEventRequest{name, std::move(body)},
         [successLog](const backend::WriteEventResponse&) { Log::Info(successLog); },
         [this](const BackendError& e) { PlayFabErrorCommon(e, false, false); });
}

void AccountSDK::CountStatistic(const char* name, int32_t value, const char* successLog) {
    if (!enableUpdatePlayerStatistics) return;
    backend::UpdatePlayerStatisticsRequest request;
    request.Statistics.push_back({name, value});
    Send(&BackendClient::UpdatePlayerStatistics, std::move(request),
         [successLog](const backend::UpdatePlayerStatisticsResult&) { Log::Info(successLog); },
         [this](const BackendError& e) { PlayFabErrorCommon(e, false, false); });
}

namespace {

const std::string& Version() {
    static const std::string none;
    return GameRoot::inst ? GameRoot::inst->version : none;
}
const std::string& Channel() {
    static const std::string none;
    return GameRoot::inst ? GameRoot::inst->channel : none;
}

}  // namespace

void AccountSDK::GameInitEvent() {
    WriteEvent("VORNE_GAME_INIT",
               PlayerEventBody::GameInit(engine::Application::identifier(), Version(), Channel(),
                                         AnyThingSDK::mPlacementId_rewardvideo_all),
               "@GameInitEvent Success");
}

void AccountSDK::GameStartEvent(const std::vector<GoodsInfo>& goodsInfo, bool isDaily, bool isZen) {
    WriteEvent("VORNE_GAME_START", PlayerEventBody::GameStart(goodsInfo, isDaily, isZen), "@GameStartEvent Success");
}

void AccountSDK::GameEndEvent(const StatisticsCtrl& sc) {
    if (!enableWritePlayerEvent) return;
    WriteEvent("VORNE_GAME_END", PlayerEventBody::GameEnd(sc, configCtrl), "@GameEndEvent Success");
}

void AccountSDK::GameSaveEvent(const StatisticsCtrl& sc) {
    if (!enableWritePlayerEvent) return;
    WriteEvent("VORNE_GAME_SAVE", PlayerEventBody::GameSave(sc, configCtrl), "@GameSaveEvent Success");
}

void AccountSDK::GameLoadEvent(const StatisticsCtrl& sc) {
    if (!enableWritePlayerEvent) return;
    WriteEvent("VORNE_GAME_LOAD", PlayerEventBody::GameLoad(sc, configCtrl), "@GameLoadEvent Success");
}

void AccountSDK::GameRebirthEvent() {
    WriteEvent("VORNE_GAME_REBIRTH", PlayerEventBody::GameRebirth(), "@GameRebirthEvent Success");
}

void AccountSDK::GameCheatEvent(const StatisticsCtrl& sc) {
    if (!enableWritePlayerEvent) return;
    WriteEvent("VORNE_CHEAT", PlayerEventBody::GameCheat(sc, configCtrl), "");
}

void AccountSDK::GameStepEvent(Config::EventStep step, Config::EventStep min) {
    if (!enableWritePlayerEvent || !isFirstLogin) return;
    if (step != Config::EventStep::InitEnd && lastStep >= step) return;  // once each, in order
    if (lastStep < min) return;  // a step of a later stage of the journey
    lastStep = step;
    WriteEvent("VORNE_STEP", PlayerEventBody::GameStep(Channel(), Version(), step), "@GameStepEvent Success");
}

// An error report never reports its own failure.
void AccountSDK::GameErrorEvent(const std::string& error) {
    if (!enableWritePlayerEvent) return;
    Send(&BackendClient::WritePlayerEvent, backend::WritePlayerEventRequest{"VORNE_ERROR", PlayerEventBody::GameError(error)},
         [](const backend::WriteEventResponse&) { Log::Info("@GameErrorEvent Success"); }, {});
}

void AccountSDK::PlayeAdEvent(const std::string& ADId) {
    WriteEvent("VORNE_AD", PlayerEventBody::PlayeAd(Channel(), Version(), ADId), "@PlayeAdEvent Success");
}

void AccountSDK::CountPlayTimesStart() {
    CountStatistic("count_play_times_start", 1, "Successfully submitted count_play_times_start");
}
void AccountSDK::CountPlayTimes() {
    CountStatistic("count_play_times_end", 1, "Successfully submitted count_play_times_end");
}
void AccountSDK::CountPlayDuration(int sec) {
    CountStatistic("count_play_duration", sec, "Successfully count play duration");
}
void AccountSDK::CountAdTimes() { CountStatistic("count_ad_times", 1, "Successfully submitted count_ad_times"); }
void AccountSDK::CountAdFinish() {
    CountStatistic("count_ad_finish_times", 1, "Successfully submitted count_ad_finish_times");
}
