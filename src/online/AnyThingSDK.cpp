/*
 * Starts the ad network, requests a rewarded video ahead of need and passes the network's events
 * on to the reward flow. A successful initialisation subscribes the video listener, requests the
 * first video and then publishes the instance. Playback goes from tryPlayAd to showAd, which mutes
 * the music; the closed or play-failed event brings it back, and closing also requests the next
 * video. The reward is claimed on the rewarded event, separately from closing.
 */
#include "online/AnyThingSDK.h"

#include <tuple>
#include <utility>

#include "online/AccountSDK.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "services/AudioComponent.h"
#include "services/ConfigCtrl.h"
#include "services/GameRoot.h"
#include "services/NotificationCenter.h"

using engine::Log;

// The weak pointer lets a queued action find out that the component is gone without keeping it
// alive. Arguments are stored as decayed copies, because a reference such as const std::string&
// may be dead by the time the main thread runs the action.
template <class... Args, class Action>
std::function<void(Args...)> AnyThingSDK::Deferred(Action action) {
    return [this, life = std::weak_ptr<int>(life_), action = std::move(action)](Args... args) {
        // Delivery thread: nothing of the game is touched here.
        engine::MainThread::Post([this, life, action, saved = std::make_tuple(std::decay_t<Args>(args)...)] {
            // Covers actions posted before OnDestroy but run after it, including the two
            // initialisation handlers, which OnDestroy does not unregister.
            if (life.expired()) return;
            StartRoutine(DoSomethingAfterFrame([this, action, saved] {
                std::apply([this, &action](const auto&... a) { action(*this, a...); }, saved);
            }));
        });
    };
}

void AnyThingSDK::Awake() {
    sdk_.SetDebugLog(false);
    sdk_.SetChannel(GameRoot::inst ? GameRoot::inst->channel : std::string());
    sdk_.Init(appId, appKey,
              {.succeeded = Deferred<>([](AnyThingSDK& self) { self.initSuccess(); }),
               .failed = Deferred<const std::string&>(
                   [](AnyThingSDK& self, const std::string& message) { self.initFail(message); })});
    Log::Info("TopOn初始化===========Start===========");
}

void AnyThingSDK::OnDestroy() {
    // Detaching comes first, so no new video event is queued from here on; resetting life_ then
    // disarms those already queued.
    sdk_.SetVideoListener({});  // waits for a handler that is running
    life_.reset();
    // Another component may have published itself since, and its pointer must survive this one's
    // end.
    if (instance == this) instance = nullptr;
}

void AnyThingSDK::initSuccess() {
    Log::Info("TopOn初始化成功");
    // The listener is in place before the first load, so the answer to that load has a handler.
    SubscribeVideoEvents();
    Adload();
    instance = this;
}

// Leaves instance null, with no listener set and no video requested.
void AnyThingSDK::initFail(const std::string& message) {
    Log::Info("TopOn初始化失败===========initFail===========" + message);
}

void AnyThingSDK::SubscribeVideoEvents() {
    using Self = AnyThingSDK;
    using P = const std::string&;
    using E = const ads::AdError&;
    sdk_.SetVideoListener({
        .loaded = Deferred<P>([](Self&, P) {
            Log::Info("======#TopOn onAdLoad");
            NotificationCenter::Get().PostDispatchEvent(ENotificationMsgType::EADLoad);
        }),
        .loadFailed = Deferred<P, E>([](Self&, P, E) { Log::Info("======#TopOn onAdLoadFail"); }),
        .started = Deferred<P>([](Self& self, P) {
            Log::Info("======#TopOn onAdVideoStartEvent");
            if (self.accountSdk) self.accountSdk->AdReportStart();
        }),
        .ended = Deferred<P>([](Self& self, P) {
            Log::Info("======#TopOn onAdVideoEndEvent");
            if (self.accountSdk) self.accountSdk->AdReportEnd();
        }),
        .playFailed = Deferred<P, E>([](Self& self, P, E error) { self.OnPlayFailed(error); }),
        .clicked = Deferred<P>([](Self&, P) { Log::Info("======#TopOn onAdClick"); }),
        .rewarded = Deferred<P>([](Self& self, P) {
            Log::Info("======#TopOn onReward");
            // Sent before the null check, so listeners hear of the reward even in a scene without
            // an AccountSDK.
            NotificationCenter::Get().PostDispatchEvent(ENotificationMsgType::EADReward);
            if (!self.accountSdk) return;
            self.accountSdk->AdFinishDeal();
            self.accountSdk->CountAdFinish();
        }),
        .closed = Deferred<P>([](Self& self, P) { self.OnClosed(); }),
    });
}

void AnyThingSDK::OnPlayFailed(const ads::AdError& error) {
    Log::Info("======#TopOn onAdVideoPlayFail");
    if (accountSdk) {
        accountSdk->SetLoading(false);
        // Code and message are appended without a separator: code "12" and message "no fill" end
        // the text with "onAdVideoPlayFail12no fill".
        accountSdk->ShowMessage(Config::adError + "[0002]onAdVideoPlayFail" + error.code + error.message, {}, false);
    }
    RestoreMusic();
}

void AnyThingSDK::OnClosed() {
    Log::Info("======#TopOn onAdVideoClosedEvent");
    RestoreMusic();
    Adload();  // the next video loads ahead
    // The music and the next load do not depend on the account, so they are handled before this
    // exit.
    if (!accountSdk) return;
    accountSdk->AdReportClosed();
    // A video closed without a reward ends its flow here; a claim on its way ends it itself.
    if (!accountSdk->RewardClaimPending()) accountSdk->SetLoading(false);
}

void AnyThingSDK::Adload() {
    sdk_.LoadVideo(mPlacementId_rewardvideo_all);
    Log::Info("======#TopOn Adload");
}

// Each call that finds no video requests a load again, so polling this repeats the request.
bool AnyThingSDK::haveAdLoad() {
    if (sdk_.IsVideoReady(mPlacementId_rewardvideo_all)) return true;
    Adload();
    return false;
}

void AnyThingSDK::showAd() {
    if (accountSdk) accountSdk->CountAdTimes();
    Log::Info("======#TopOn showAd");
    sdk_.ShowVideo(mPlacementId_rewardvideo_all);
    // Reported right after the show request, without waiting for the network's started event,
    // which reports its own stage through AdReportStart.
    if (accountSdk) accountSdk->AdReportOpened();
    SetMusicVolume(0);
}

void AnyThingSDK::tryPlayAd() {
    if (sdk_.IsVideoReady(mPlacementId_rewardvideo_all)) {
        showAd();
        return;
    }
    Adload();
    StartRoutine(CallEveryInterval(kRetrySeconds));
}

// The single second chance of tryPlayAd: with no video at 0 s, a load starts and readiness is
// checked again at 3 s. If there is still none, the loading indicator goes away and the player
// gets a message; no further try follows.
engine::Routine AnyThingSDK::CallEveryInterval(float interval) {
    co_await engine::WaitForSeconds{interval};
    if (sdk_.IsVideoReady(mPlacementId_rewardvideo_all)) {
        showAd();
        co_return;
    }
    if (!accountSdk) co_return;
    accountSdk->SetLoading(false);
    accountSdk->ShowMessage(Config::adErrorNoLoadToPlay, {}, false);
    accountSdk->GameErrorEvent("no more ad");
}

engine::Routine AnyThingSDK::DoSomethingAfterFrame(std::function<void()> action) {
    co_await engine::EndOfFrame{};
    if (action) action();
}

void AnyThingSDK::SetMusicVolume(float volume) {
    if (audio) audio->SetBGMVolume(volume);
}

// Reads the configured volume at the moment of restoring, so a setting changed during the video
// counts; without a ConfigCtrl the music returns at full volume, 1.0.
void AnyThingSDK::RestoreMusic() { SetMusicVolume(configCtrl ? configCtrl->bgmVolume : 1.0f); }
