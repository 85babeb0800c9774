/*
 * Runs the banner through load, display and refresh, queuing an event for each mediation step.
 * Load starts a countdown, Advance finishes it through Fill, and only a loaded banner can then be
 * shown. Being loaded, placed and shown are separate facts, which is why a hidden banner can
 * return without a new load.
 */
#include "platform/ads/Banner.h"

#include <utility>

namespace ads {

namespace {

constexpr int kClipColumns = 16;
constexpr int kClipRows = 16;

}  // namespace

Banner::Banner(const AdSettings& settings, AdScript& script, std::vector<AdEvent>& outbox)
    : settings_(settings), script_(script), outbox_(outbox), clip_(kClipColumns, kClipRows) {}

void Banner::Emit(AdEventKind kind, AdError error) {
    outbox_.push_back({kind, settings_.bannerPlacementId, std::move(error)});
}

void Banner::Load(const std::string& placementId, const BannerRequest& request) {
    if (!Ours(placementId)) {
        outbox_.push_back(UnknownPlacement(AdEventKind::BannerLoadFailed, placementId));
        return;
    }
    // A second load during a running one is dropped without an event and keeps the first request's
    // size and countdown.
    if (state_ == State::Loading) return;
    request_ = request;
    state_ = State::Loading;
    loadLeft_ = settings_.bannerLoadSeconds;
    Emit(AdEventKind::BannerBiddingAttempt);
    Emit(AdEventKind::BannerSourceAttempt);
}

// Shared by load and refresh, which differ only in the final event they pass in. Bidding and
// source events precede that result; a failure leaves the current creative and clip untouched.
bool Banner::Fill(AdEventKind filled, AdEventKind failed) {
    if (script_.TakeBannerFailure()) {
        const AdError noFill{errors::kNoFill, "no fill"};
        Emit(AdEventKind::BannerBiddingFailed, noFill);
        Emit(AdEventKind::BannerSourceFailed, noFill);
        Emit(failed, noFill);
        return false;
    }
    Emit(AdEventKind::BannerBiddingFilled);
    Emit(AdEventKind::BannerSourceFilled);
    Emit(filled);
    ++creative_;
    // The number depends only on the fill count, so runs repeat: the second fill gives 2 * 40503 =
    // 81006. Unsigned arithmetic lets large products wrap.
    clip_.Restart(static_cast<uint32_t>(creative_) * 40503u);
    return true;
}

void Banner::Display() {
    shown_ = true;
    refreshLeft_ = settings_.bannerRefreshSeconds;
    Emit(AdEventKind::BannerImpression);
}

void Banner::Show(const std::string& placementId, BannerPosition position) {
    if (!Ours(placementId) || state_ != State::Loaded) return;
    placed_ = true;
    position_ = position;
    // Showing a visible banner only updates its position: no second impression, and the refresh
    // countdown runs on.
    if (!shown_) Display();
}

void Banner::Reshow(const std::string& placementId) {
    if (!Ours(placementId) || state_ != State::Loaded || !placed_ || shown_) return;
    Display();
}

void Banner::Hide(const std::string& placementId) {
    // Keeps the fill and the placement for Reshow and, unlike the close button, queues no event.
    if (Ours(placementId)) shown_ = false;
}

void Banner::Remove(const std::string& placementId) {
    // A running load cannot be removed; its result still arrives.
    if (!Ours(placementId) || state_ == State::Loading) return;
    state_ = State::None;
    shown_ = placed_ = false;
}

std::string Banner::Status(const std::string& placementId) const {
    const bool ours = Ours(placementId);
    const bool loading = ours && state_ == State::Loading;
    const bool ready = ours && state_ == State::Loaded;
    return std::string("{\"isLoading\":") + (loading ? "true" : "false") +
           ",\"isReady\":" + (ready ? "true" : "false") + "}";
}

std::string Banner::ValidCaches(const std::string& placementId) const {
    if (!Ours(placementId) || state_ != State::Loaded) return "[]";
    return "[{\"adsource_id\":\"house\",\"creative\":" + std::to_string(creative_) + "}]";
}

void Banner::Click() {
    if (shown_) Emit(AdEventKind::BannerClicked);
}

void Banner::TapCloseButton() {
    if (!shown_) return;
    Emit(AdEventKind::BannerCloseButtonTapped);
    shown_ = false;
    Emit(AdEventKind::BannerClosed);
}

void Banner::Advance(float seconds) {
    // Written as a negation so that NaN, which fails every comparison, also becomes zero.
    if (!(seconds >= 0)) seconds = 0;
    if (state_ == State::Loading) {
        loadLeft_ -= seconds;
        if (loadLeft_ <= 0)
            state_ = Fill(AdEventKind::BannerLoaded, AdEventKind::BannerLoadFailed) ? State::Loaded
                                                                                    : State::Failed;
        // During a load, a banner still on screen from an earlier one has its clip and refresh
        // countdown paused.
        return;
    }
    if (!shown_) return;
    clip_.Advance(seconds);
    // A period of zero or less turns refreshing off; without this exit each step would refresh.
    if (settings_.bannerRefreshSeconds <= 0) return;
    refreshLeft_ -= seconds;
    if (refreshLeft_ > 0) return;
    // Restarts the full period and drops any overshoot: with 30 seconds left, a step of 70 causes
    // one refresh, not two.
    refreshLeft_ = settings_.bannerRefreshSeconds;
    Emit(AdEventKind::BannerBiddingAttempt);
    Emit(AdEventKind::BannerSourceAttempt);
    // After a failed refresh the old creative stays up, so no new impression is counted.
    if (Fill(AdEventKind::BannerRefreshed, AdEventKind::BannerRefreshFailed))
        Emit(AdEventKind::BannerImpression);
}

}  // namespace ads
