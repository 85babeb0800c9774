/*
 * Loads one bottom banner and shows or hides it on request. Awake registers the listener, then
 * requests the load; the loaded event sets beLoad on the main thread, and until then
 * reshowBannerAd and hideBannerAd leave the banner alone. beShowFirst decides whether a show
 * places the banner or brings the placed one back. The other events are only logged.
 */
#include "online/AnyThingSDKBanner.h"

#include <tuple>
#include <utility>

#include "online/AccountSDK.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"

using engine::Log;

namespace {

constexpr const char* kTag = "=======AnyThingSDKBanner==";

void Logged(const std::string& text) { Log::Info(kTag + text); }

}  // namespace

template <class... Args, class Action>
std::function<void(Args...)> AnyThingSDKBanner::OnMain(Action action) {
    using Saved = std::tuple<std::decay_t<Args>...>;
    // Unlike AnyThingSDK::Deferred, the action runs as soon as the main thread takes the posted
    // task, with no wait for the end of the frame. After life_ ends it does nothing.
    auto onMain = life_.Wrap([this, action = std::move(action)](const Saved& saved) {
        std::apply([this, &action](const auto&... a) { action(*this, a...); }, saved);
    });
    return [onMain](Args... args) {
        engine::MainThread::Post([onMain, saved = Saved(std::decay_t<Args>(args)...)]() mutable { onMain(saved); });
    };
}

void AnyThingSDKBanner::Awake() {
    instance = this;
    Logged("Start");
    using Self = AnyThingSDKBanner;
    using P = const std::string&;
    using E = const ads::AdError&;
    // Both helpers build a handler from a fixed text; logs appends the placement id, logsOnly
    // leaves it out. Only the pointer is captured, so the text must outlive the listener, as
    // string literals do.
    auto logs = [](const char* text) {
        return [text](Self&, P placement) { Logged(text + placement); };
    };
    auto logsOnly = [](const char* text) {
        return [text](Self&, P) { Logged(text); };
    };
    sdk_.SetBannerListener({
        .loaded = OnMain<P>([](Self& self, P placement) {
            self.beLoad = true;
            Logged("Developer callback onAdLoad :" + placement);
        }),
        .loadFailed = OnMain<P, E>([](Self&, P placement, E error) {
            Logged("Developer callback onAdLoadFail : : " + placement + "--code:" + error.code + "--msg:" + error.message);
        }),
        .refreshed = OnMain<P>(logs("Developer callback onAdAutoRefresh :")),
        .refreshFailed = OnMain<P, E>([](Self&, P placement, E) {
            Logged("Developer callback onAdAutoRefreshFail : " + placement);
        }),
        .clicked = OnMain<P>(logs("Developer callback onAdClick :")),
        .closed = OnMain<P>([](Self&, P placement) { Log::Info("Developer callback onAdClose :" + placement); }),
        .closeButtonTapped = OnMain<P>(logs("Developer callback onAdCloseButtonTapped :")),
        .impression = OnMain<P>(logs("Developer callback onAdImpress :")),
        .sourceAttempt = OnMain<P>(logsOnly("Developer startLoadingADSource------")),
        .sourceFilled = OnMain<P>(logsOnly("Developer finishLoadingADSource------")),
        .sourceFailed = OnMain<P, E>([](Self&, P, E) { Logged("Developer failToLoadADSource------"); }),
        .biddingAttempt = OnMain<P>(logsOnly("Developer startBiddingADSource------")),
        .biddingFilled = OnMain<P>(logsOnly("Developer finishBiddingADSource------")),
        .biddingFailed = OnMain<P, E>([](Self&, P, E) { Logged("Developer failBiddingADSource------"); }),
    });
    // Requested after the listener is set, so the event that sets beLoad finds a handler.
    loadBannerAd();
}

void AnyThingSDKBanner::OnDestroy() {
    sdk_.SetBannerListener({});  // waits for a handler that is running
    // Covers the tasks that were posted before the listener was cleared and have not run yet.
    life_.End();
    if (instance == this) instance = nullptr;
}

void AnyThingSDKBanner::loadBannerAd() {
    Logged("loadBannerAd");
    ads::BannerRequest extras;
    extras.width = 960;
    extras.height = 150;
    extras.adaptiveWidth = 960;
    extras.orientation = ads::BannerOrientation::Portrait;
    // A new load starts the cycle over: nothing can be shown until its loaded event, and the first
    // show after that places the banner again.
    beLoad = false;
    beShowFirst = true;
    sdk_.LoadBanner(mPlacementId_banner_all, extras);
}

void AnyThingSDKBanner::reshowBannerAd() {
    if (!accountSdk || !accountSdk->openBanner) return;
    Log::Info("Developer is banner ready....");
    Log::Info("Developer checkAdStatus banner...." + sdk_.BannerStatus(mPlacementId_banner_all));
    Log::Info("Developer getValidAdCaches banner...." + sdk_.BannerValidCaches(mPlacementId_banner_all));
    if (!beLoad) return;  // shown at the next call after the load
    // After a load the first show places the banner with ShowBanner; later ones bring it back with
    // ReshowBanner, until loadBannerAd sets the flag again.
    if (beShowFirst) {
        beShowFirst = false;
        sdk_.ShowBanner(mPlacementId_banner_all, ads::BannerPosition::Bottom);
    } else {
        sdk_.ReshowBanner(mPlacementId_banner_all);
    }
    Logged("reshowBannerAd");
}

void AnyThingSDKBanner::hideBannerAd() {
    if (!beLoad) return;
    sdk_.HideBanner(mPlacementId_banner_all);
    Logged("hideBannerAd");
}
