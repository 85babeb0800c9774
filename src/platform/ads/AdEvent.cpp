/*
 * Builds the failure event for an unknown placement and maps event kinds to fixed texts.
 * Banner::Load queues the former in its outbox; AdSdk::Tick uses the latter for its debug log.
 */
#include "platform/ads/AdEvent.h"

namespace ads {

// Carries the requested id in both the event and the message, so the failure handler can tell
// which request went wrong even though the id matches no configured placement.
AdEvent UnknownPlacement(AdEventKind kind, const std::string& placementId) {
    return {kind, placementId, {errors::kUnknownPlacement, "no such placement: " + placementId}};
}

// Returns string literals, which live as long as the program: the caller may keep the pointer and
// must not free it.
const char* AdEventName(AdEventKind kind) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a kind added without a name.
    switch (kind) {
        case AdEventKind::InitSucceeded:
            return "InitSucceeded";
        case AdEventKind::InitFailed:
            return "InitFailed";
        case AdEventKind::VideoLoaded:
            return "VideoLoaded";
        case AdEventKind::VideoLoadFailed:
            return "VideoLoadFailed";
        case AdEventKind::VideoStarted:
            return "VideoStarted";
        case AdEventKind::VideoEnded:
            return "VideoEnded";
        case AdEventKind::VideoPlayFailed:
            return "VideoPlayFailed";
        case AdEventKind::VideoClicked:
            return "VideoClicked";
        case AdEventKind::VideoRewarded:
            return "VideoRewarded";
        case AdEventKind::VideoClosed:
            return "VideoClosed";
        case AdEventKind::BannerLoaded:
            return "BannerLoaded";
        case AdEventKind::BannerLoadFailed:
            return "BannerLoadFailed";
        case AdEventKind::BannerRefreshed:
            return "BannerRefreshed";
        case AdEventKind::BannerRefreshFailed:
            return "BannerRefreshFailed";
        case AdEventKind::BannerClicked:
            return "BannerClicked";
        case AdEventKind::BannerClosed:
            return "BannerClosed";
        case AdEventKind::BannerCloseButtonTapped:
            return "BannerCloseButtonTapped";
        case AdEventKind::BannerImpression:
            return "BannerImpression";
        case AdEventKind::BannerSourceAttempt:
            return "BannerSourceAttempt";
        case AdEventKind::BannerSourceFilled:
            return "BannerSourceFilled";
        case AdEventKind::BannerSourceFailed:
            return "BannerSourceFailed";
        case AdEventKind::BannerBiddingAttempt:
            return "BannerBiddingAttempt";
        case AdEventKind::BannerBiddingFilled:
            return "BannerBiddingFilled";
        case AdEventKind::BannerBiddingFailed:
            return "BannerBiddingFailed";
    }
    // Reached only by a value outside the enumerators, for example one cast from an integer.
    return "?";
}

}  // namespace ads
