/*
 * Keeps the init, video and banner listeners and passes each event to the handler for its kind.
 * The setters and the dispatch share one mutex, which stays locked while a handler runs; that is
 * what makes a setter on another thread wait. Once it returns, the replaced listener gets no
 * further events.
 */
#include "platform/ads/ListenerSet.h"

#include <utility>

namespace ads {

namespace {

// By copy: a handler that replaces its own listener must not destroy itself mid-call.
void Call(PlacementHandler handler, const AdEvent& e) {
    // An event without a handler is dropped; it is not kept for a listener that is set later.
    if (handler) handler(e.placementId);
}

// The calls in Dispatch look alike, but the type of the listener's member picks the overload:
// failure handlers land here and get the error as well as the placement.
void Call(FailureHandler handler, const AdEvent& e) {
    if (handler) handler(e.placementId, e.error);
}

}  // namespace

void ListenerSet::SetInit(InitListener listener) {
    std::lock_guard lock(mutex_);
    // The whole listener is replaced, so a handler left unset in the new one is gone, not carried
    // over from the old one.
    init_ = std::move(listener);
}

void ListenerSet::SetVideo(VideoListener listener) {
    std::lock_guard lock(mutex_);
    video_ = std::move(listener);
}

void ListenerSet::SetBanner(BannerListener listener) {
    std::lock_guard lock(mutex_);
    banner_ = std::move(listener);
}

void ListenerSet::Dispatch(const AdEvent& e) {
    // Held until the handler returns. A handler must therefore not wait for another thread that is
    // itself setting a listener here, or neither would go on.
    std::lock_guard lock(mutex_);
    switch (e.kind) {
        case AdEventKind::InitSucceeded:
            // Init handlers take no placement and so bypass Call, but they need the same local
            // copy: the handler may call SetInit, which replaces the stored function while it is
            // running.
            if (auto handler = init_.succeeded) handler();
            break;
        case AdEventKind::InitFailed:
            if (auto handler = init_.failed) handler(e.error.message);
            break;
        case AdEventKind::VideoLoaded:
            Call(video_.loaded, e);
            break;
        case AdEventKind::VideoLoadFailed:
            Call(video_.loadFailed, e);
            break;
        case AdEventKind::VideoStarted:
            Call(video_.started, e);
            break;
        case AdEventKind::VideoEnded:
            Call(video_.ended, e);
            break;
        case AdEventKind::VideoPlayFailed:
            Call(video_.playFailed, e);
            break;
        case AdEventKind::VideoClicked:
            Call(video_.clicked, e);
            break;
        case AdEventKind::VideoRewarded:
            Call(video_.rewarded, e);
            break;
        case AdEventKind::VideoClosed:
            Call(video_.closed, e);
            break;
        case AdEventKind::BannerLoaded:
            Call(banner_.loaded, e);
            break;
        case AdEventKind::BannerLoadFailed:
            Call(banner_.loadFailed, e);
            break;
        case AdEventKind::BannerRefreshed:
            Call(banner_.refreshed, e);
            break;
        case AdEventKind::BannerRefreshFailed:
            Call(banner_.refreshFailed, e);
            break;
        case AdEventKind::BannerClicked:
            Call(banner_.clicked, e);
            break;
        case AdEventKind::BannerClosed:
            Call(banner_.closed, e);
            break;
        case AdEventKind::BannerCloseButtonTapped:
            Call(banner_.closeButtonTapped, e);
            break;
        case AdEventKind::BannerImpression:
            Call(banner_.impression, e);
            break;
        case AdEventKind::BannerSourceAttempt:
            Call(banner_.sourceAttempt, e);
            break;
        case AdEventKind::BannerSourceFilled:
            Call(banner_.sourceFilled, e);
            break;
        case AdEventKind::BannerSourceFailed:
            Call(banner_.sourceFailed, e);
            break;
        case AdEventKind::BannerBiddingAttempt:
            Call(banner_.biddingAttempt, e);
            break;
        case AdEventKind::BannerBiddingFilled:
            Call(banner_.biddingFilled, e);
            break;
        case AdEventKind::BannerBiddingFailed:
            Call(banner_.biddingFailed, e);
            break;
    }
}

}  // namespace ads
