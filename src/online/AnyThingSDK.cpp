/*
 * Runs the rewarded video from start-up to reward. Awake starts the network; once that succeeds,
 * initSuccess subscribes to the video events and requests the first load. Events arrive through
 * Deferred, which moves them to the end of a main-thread frame, where they drive accountSdk, the
 * music and the callbacks. tryPlayAd shows a ready video, or requests one and checks again after a
 * delay, while OnClosed requests the next. accountSdk, muteMusic and the video callbacks are
 * optional, so each use checks them first.
 */
#include "online/AnyThingSDK.h"

#include <tuple>
#include <utility>

#include "online/AccountSDK.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"

using engine::Log;

template <class... Args, class Action>
std::function<void(Args...)> AnyThingSDK::Deferred(Action action) {
    using Saved = std::tuple<std::decay_t<Args>...>;
    // Runs on the main thread and does nothing after life_ ends. The routine gets its own copies
    // of action and saved because it resumes later in the frame, after this call has returned.
    auto onMain = life_.Wrap([this, action = std::move(action)](const Saved& saved) {
        StartRoutine(DoSomethingAfterFrame([this, action, saved] {
            std::apply([this, &action](const auto&... a) { action(*this, a...); }, saved);
        }));
    });
    // Delivery thread: nothing of the game is touched here.
    return [onMain](Args... args) {
        // The arguments may be references that do not outlast the handler, so values are stored:
        // Deferred<P, E> keeps a tuple of std::string and ads::AdError, which the posted task
        // carries to the main thread.
        engine::MainThread::Post([onMain, saved = Saved(std::decay_t<Args>(args)...)]() mutable { onMain(saved); });
    };
}

void AnyThingSDK::Awake() {
    sdk_.SetDebugLog(false);
    sdk_.SetChannel(channel_);
    sdk_.Init(appId, appKey,
              {.succeeded = Deferred<>([](AnyThingSDK& self) { self.initSuccess(); }),
               .failed = Deferred<const std::string&>(
                   [](AnyThingSDK& self, const std::string& message) { self.initFail(message); })});
    Log::Info("TopOn初始化===========Start===========");
}

void AnyThingSDK::OnDestroy() {
    sdk_.SetVideoListener({});  // waits for a handler that is running
    // Tasks already posted can still be waiting for the main thread; ending the guard turns them
    // into no-ops before the component goes.
    life_.End();
    if (instance == this) instance = nullptr;
}

void AnyThingSDK::initSuccess() {
    Log::Info("TopOn初始化成功");
    // Listening starts before the load, so the loaded event of the first video finds a handler.
    SubscribeVideoEvents();
    Adload();
    instance = this;
}

void AnyThingSDK::initFail(const std::string& message) {
    Log::Info("TopOn初始化失败===========initFail===========" + message);
}

void AnyThingSDK::SubscribeVideoEvents() {
    using Self = AnyThingSDK;
    using P = const std::string&;
    using E = const ads::AdError&;
    sdk_.SetVideoListener({
        .loaded = Deferred<P>([](Self& self, P) {
            Log::Info("======#TopOn onAdLoad");
            if (self.videoLoaded) self.videoLoaded();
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
            if (self.videoRewarded) self.videoRewarded();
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
        // With code "12" and message "timeout", the text after Config::adError reads
        // [0002]onAdVideoPlayFail12timeout.
        accountSdk->ShowMessage(Config::adError + "[0002]onAdVideoPlayFail" + error.code + error.message, {}, false);
    }
    // Undoes the mute of showAd, also when no accountSdk is set.
    MuteMusic(false);
}

void AnyThingSDK::OnClosed() {
    Log::Info("======#TopOn onAdVideoClosedEvent");
    // Music and the next load come before the accountSdk check, so they also happen in a scene
    // without one.
    MuteMusic(false);
    Adload();  // the next video loads ahead
    if (!accountSdk) return;
    accountSdk->AdReportClosed();
    // A video closed without a reward ends its flow here; a claim on its way ends it itself.
    if (!accountSdk->RewardClaimPending()) accountSdk->SetLoading(false);
}

void AnyThingSDK::Adload() {
    sdk_.LoadVideo(mPlacementId_rewardvideo_all);
    Log::Info("======#TopOn Adload");
}

bool AnyThingSDK::haveAdLoad() {
    if (sdk_.IsVideoReady(mPlacementId_rewardvideo_all)) return true;
    // Asking has a side effect: each call that finds no video requests a load.
    Adload();
    return false;
}

void AnyThingSDK::showAd() {
    if (accountSdk) accountSdk->CountAdTimes();
    Log::Info("======#TopOn showAd");
    sdk_.ShowVideo(mPlacementId_rewardvideo_all);
    if (accountSdk) accountSdk->AdReportOpened();
    MuteMusic(true);
}

void AnyThingSDK::tryPlayAd() {
    if (sdk_.IsVideoReady(mPlacementId_rewardvideo_all)) {
        showAd();
        return;
    }
    Adload();
    StartRoutine(CallEveryInterval(kRetrySeconds));
}

engine::Routine AnyThingSDK::CallEveryInterval(float interval) {
    co_await engine::WaitForSeconds{interval};
    // The state is polled once after the wait: with 3 seconds, a video loaded after 1 is shown at
    // 3, and one that needs 4 ends in the message below.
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

void AnyThingSDK::MuteMusic(bool muted) {
    if (muteMusic) muteMusic(muted);
}
