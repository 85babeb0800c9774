/*
 * Takes a player from the store login to a backend session as a chain of callbacks, each starting
 * the next: store user, age check, backend login, then the server data or a request for a name.
 * initSDK starts the chain and OnLogin ends it by running initCB, whose code tells the caller how
 * to go on: 0 for a named player, 1 for one who still has to go through NewPlayer. A cancelled
 * store login loops back after a pause, while another store error or a refused age check opens a
 * dialog whose action quits the game.
 */
#include "online/OnlineSession.h"

#include <cstdio>
#include <utility>

#include "build_settings.h"
#include "online/BackendCalls.h"
#include "online/DateTimeText.h"
#include "online/NetworkTime.h"
#include "online/OnlineDialogs.h"
#include "online/PlayerTelemetry.h"
#include "platform/engine/Application.h"
#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/store/StoreSdk.h"

using backend::BackendClient;
using backend::BackendError;
using Code = Config::ErrorCode;
using engine::Log;

namespace {

void QuitApplication() { engine::Application::Quit(); }

}  // namespace

OnlineSession::OnlineSession(Parts parts) : parts_(std::move(parts)) {
    aniconfig.clientId = build_settings::kStoreClientId;
    aniconfig.showSwitchAccount = false;
}

void OnlineSession::initSDK(InitCallback cb) {
    // Stored before anything is started, because OnLogin runs it at the far end of the chain.
    initCB = std::move(cb);
    parts_.calls.ShowServiceNotice();
    initTaptapAsync();
}

void OnlineSession::initTaptapAsync() {
    if (!storeSdk) return;
    storeSdk->Init({aniconfig.clientId, build_settings::kStoreClientToken, build_settings::kStoreServerUrl, "CN"});
    storeSdk->GetCurrentUser(parts_.calls.Guard([this](std::optional<store::StoreUser> user) {
        if (user) {
            Log::Info("已登录");
            OnStoreUser(*user);
        } else {
            Log::Info("当前未登录");
            quickTapLoginAsync();
        }
    }));
}

void OnlineSession::quickTapLoginAsync() {
    if (!storeSdk) return;
    storeSdk->Login(parts_.calls.Guard([this](const store::StoreUser& user) {
                        Log::Info("login success:" + user.objectId);
                        OnStoreUser(user);
                    }),
                    parts_.calls.Guard([this](const store::StoreException& e) { OnStoreLoginError(e); }));
}

void OnlineSession::OnStoreUser(const store::StoreUser& user) {
    tapId = user.objectId;
    channelName = user.nickname;
    checkAnti(tapId);
}

void OnlineSession::OnStoreLoginError(const store::StoreException& e) {
    Log::Info("encounter exception:" + std::to_string(e.code) + " message:" + e.message);
    // A cancel is not final: ReLogin asks again after its wait, and another cancel lands here once
    // more, so the loop lasts until the player logs in or a different error comes.
    if (e.code == store::kLoginCancelled) {
        Log::Info("登录取消");
        parts_.owner.StartRoutine(ReLogin());
        return;
    }
    parts_.dialogs.ShowMessage("登录失败，请重试", QuitApplication, false);
}

engine::Routine OnlineSession::ReLogin() {
    reLoginWaiting_ = true;
    co_await engine::WaitForSeconds{2};
    // Cleared before the login is asked for again, so ReLoginWaiting covers the two-second wait
    // and not the login itself.
    reLoginWaiting_ = false;
    quickTapLoginAsync();
}

void OnlineSession::checkAnti(const std::string& userId) {
    if (!ageCheck) return;
    // userId is captured by value, since the answer may come after the caller's reference is gone.
    // Init hands over the settings and this callback before Startup names the user; a code other
    // than kAllowed stops the chain before the backend login.
    ageCheck->Init(aniconfig, parts_.calls.Guard([this, userId](int code, const std::string& message) {
                       Log::Info("code: " + std::to_string(code) + " error Message: " + message);
                       if (code == store::AgeCheck::kAllowed)
                           initPlayFabSDK(userId);
                       else
                           parts_.dialogs.ShowMessage("根据游戏适龄提示您无法游戏", QuitApplication, false);
                   }));
    ageCheck->Startup(userId, true);
}

void OnlineSession::initPlayFabSDK(const std::string& userId) {
    Log::Info("==============初始化playfab");
    // A reference into the telemetry, so the value set here decides whether GameStepEvent reports
    // journey steps. The key's presence counts, not its stored 1; without prefs each run is taken
    // as a first login.
    bool& isFirstLogin = parts_.telemetry.isFirstLogin;
    if (prefs && prefs->HasKey("isFirstLogin")) {
        isFirstLogin = false;
    } else {
        isFirstLogin = true;
        if (prefs) prefs->SetInt("isFirstLogin", 1);
    }
    backend::BackendClient* client = parts_.calls.client;
    if (!client) return;
    if (client->TitleId().empty()) client->SetTitleId(build_settings::kBackendTitleId);
    backend::LoginWithCustomIDRequest request;
    request.CustomId = userId;
    // An id the backend has not seen gets an account instead of an error, so a new player shows up
    // in OnLogin as one without a display name. GetUserAccountInfo asks for the data that this
    // name and createTime are read from.
    request.CreateAccount = true;
    request.GetUserAccountInfo = true;
    parts_.calls.Send(&BackendClient::LoginWithCustomID, std::move(request),
                      [this](const backend::LoginResult& r) { OnLogin(r); },
                      [this](const BackendError& e) { parts_.calls.PlayFabErrorCommon(e, true, true); });
}

void OnlineSession::OnLogin(const backend::LoginResult& result) {
    Log::Info("==============初始化playfab===成功");
    loggedIn_ = true;
    PlayerTelemetry& telemetry = parts_.telemetry;
    telemetry.GameStepEvent(Config::EventStep::InitEnd, Config::EventStep::InitEnd);
    telemetry.GameInitEvent();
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
        // Sent before isFirstLogin is cleared, because GameStepEvent drops steps once it is false.
        telemetry.GameStepEvent(Config::EventStep::OldUser, Config::EventStep::InitEnd);
        telemetry.isFirstLogin = false;
        // initCB(0) waits for the load to end, whatever code it ends with.
        parts_.loadServerData([this](Code) {
            if (initCB) initCB(0);
            Log::Info("===玩家数据加载End===");
        });
    } else if (initCB) {
        initCB(1);
    }
}

void OnlineSession::NewPlayer(const std::string& name, NewPlayerCallback callBack) {
    SendNewName(name, kNameAttempts, std::move(callBack));
}

void OnlineSession::SendNewName(const std::string& name, int attemptsLeft, NewPlayerCallback callBack) {
    const std::string fullName = name + NameNumber();
    parts_.calls.Send(
        &BackendClient::UpdateUserTitleDisplayName, backend::UpdateUserTitleDisplayNameRequest{fullName},
        [this, fullName, callBack](const backend::UpdateUserTitleDisplayNameResult&) {
            roleName = fullName;
            parts_.loadServerData([callBack](Code) {
                if (callBack) callBack(Code::Success, std::nullopt);
                Log::Info("===玩家数据加载完毕===");
            });
        },
        [this, name, fullName, attemptsLeft, callBack](const BackendError& e) {
            // Starting from 5, the draws run with 5, 4, 3, 2 and 1 attempts left; a name taken on
            // the last one, like any other error, goes to the common handler and back to the
            // caller as NameError.
            if (e.Error == backend::ErrorCode::NameNotAvailable && attemptsLeft > 1) {
                Log::Info("the name " + fullName + " is taken: another number is drawn");
                return SendNewName(name, attemptsLeft - 1, callBack);
            }
            parts_.calls.PlayFabErrorCommon(e, true, true);
            if (callBack) callBack(Code::NameError, e.GenerateErrorReport());
        });
}

std::string OnlineSession::NameNumber() {
    const int number = nameRandom.Range(0, 10000);
    // Padding turns 42 into "0042", so a small number still takes the four characters that
    // kMaxTypedName (25 - 4 = 21) sets aside.
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", number);
    return digits;
}
