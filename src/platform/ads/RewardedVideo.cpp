/*
 * Drives a rewarded video along two separate tracks, both moved by Advance: a load that ends in a
 * cached video or no fill, and a showing that goes from hidden to playing and, if watched through,
 * to finished. Results are appended to the owner's outbox in the order they happen. The settings,
 * script and outbox are held by reference, so they must outlive this object.
 */
#include "platform/ads/RewardedVideo.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ads {

namespace {

constexpr int kClipColumns = 36;
constexpr int kClipRows = 60;

}  // namespace

RewardedVideo::RewardedVideo(const AdSettings& settings, AdScript& script,
                             std::vector<AdEvent>& outbox)
    : settings_(settings), script_(script), outbox_(outbox), clip_(kClipColumns, kClipRows) {}

void RewardedVideo::Emit(AdEventKind kind, AdError error) {
    outbox_.push_back({kind, settings_.videoPlacementId, std::move(error)});
}

void RewardedVideo::Load(const std::string& placementId) {
    if (placementId != settings_.videoPlacementId) {
        outbox_.push_back(UnknownPlacement(AdEventKind::VideoLoadFailed, placementId));
        return;
    }
    if (loading_) return;  // one load at a time; its event answers every request
    if (ready_) {
        Emit(AdEventKind::VideoLoaded);
        return;
    }
    loading_ = true;
    loadLeft_ = settings_.videoLoadSeconds;
}

bool RewardedVideo::IsReady(const std::string& placementId) const {
    return ready_ && placementId == settings_.videoPlacementId;
}

void RewardedVideo::Show(const std::string& placementId) {
    if (placementId != settings_.videoPlacementId) {
        outbox_.push_back(UnknownPlacement(AdEventKind::VideoPlayFailed, placementId));
        return;
    }
    // Tested before ready_, since another video can be loaded while one plays; refusing here
    // leaves that one cached.
    if (showing()) {
        Emit(AdEventKind::VideoPlayFailed, {errors::kAlreadyShowing, "a video is already showing"});
        return;
    }
    if (!ready_) {
        Emit(AdEventKind::VideoPlayFailed, {errors::kNotReady, "no video is ready"});
        return;
    }
    ready_ = false;  // a video plays once
    // Taken only after the checks above, so a refused call does not use up a scripted outcome.
    current_ = script_.TakeVideo();
    if (current_.outcome == VideoOutcome::FailToPlay) {
        Emit(AdEventKind::VideoPlayFailed, current_.failure);
        return;
    }
    phase_ = Phase::Playing;
    elapsed_ = 0;
    rewarded_ = false;
    clip_.Restart(++shows_ * 2654435761u);
    Emit(AdEventKind::VideoStarted);
}

void RewardedVideo::Close() {
    if (phase_ == Phase::Hidden) return;
    // Read before the phase is overwritten; only a video watched to the end earns a reward.
    const bool watched = phase_ == Phase::Finished;
    phase_ = Phase::Hidden;
    Emit(AdEventKind::VideoClosed);
    // rewarded_ stops a second reward when the settings already gave it before the close.
    if (watched && !rewarded_) Reward();
}

void RewardedVideo::Click() {
    if (showing()) Emit(AdEventKind::VideoClicked);
}

void RewardedVideo::Reward() {
    rewarded_ = true;
    Emit(AdEventKind::VideoRewarded);
}

void RewardedVideo::Finish() {
    phase_ = Phase::Finished;
    Emit(AdEventKind::VideoEnded);
    // The events come out as ended, rewarded, closed with this order, and as ended, closed,
    // rewarded otherwise.
    if (settings_.rewardOrder == RewardOrder::BeforeClose) Reward();
    if (current_.outcome == VideoOutcome::WatchToEnd) Close();
}

void RewardedVideo::Advance(float seconds) {
    // Negative times and NaN count as zero, and a load with no delay still completes on such a
    // call.
    if (!(seconds >= 0)) seconds = 0;
    if (loading_) {
        loadLeft_ -= seconds;
        if (loadLeft_ <= 0) {
            loading_ = false;
            if (script_.TakeNoFill()) {
                Emit(AdEventKind::VideoLoadFailed, {errors::kNoFill, "no fill"});
            } else {
                ready_ = true;
                Emit(AdEventKind::VideoLoaded);
            }
        }
    }
    if (phase_ != Phase::Playing) return;
    const float before = elapsed_;
    elapsed_ += seconds;
    // The clip gets only the time up to the end: with 0.1 seconds left, an advance of 0.5 moves it
    // by 0.1.
    clip_.Advance(std::min(elapsed_, length()) - before);
    // A close scripted at or past the full length is ignored. If one long advance passes both the
    // close and the end, the early close wins and there is no reward.
    const bool closesEarly = current_.outcome == VideoOutcome::CloseEarly &&
                             current_.closeAfter < length() && elapsed_ >= current_.closeAfter;
    if (closesEarly) {
        Close();
    } else if (elapsed_ >= length()) {
        Finish();
    }
}

int RewardedVideo::SecondsLeft() const {
    if (phase_ != Phase::Playing) return 0;
    return static_cast<int>(std::ceil(std::max(0.0f, length() - elapsed_)));
}

}  // namespace ads
