// One event of the ad layer on its way to the game: what happened, to which placement, and
// for the failures a code and a message.
#pragma once

#include <string>

namespace ads {

struct AdError {
    std::string code;
    std::string message;
};

enum class AdEventKind {
    InitSucceeded,
    InitFailed,  // error.message says why
    // Rewarded video.
    VideoLoaded,
    VideoLoadFailed,
    VideoStarted,
    VideoEnded,
    VideoPlayFailed,
    VideoClicked,
    VideoRewarded,
    VideoClosed,
    // Banner.
    BannerLoaded,
    BannerLoadFailed,
    BannerRefreshed,
    BannerRefreshFailed,
    BannerClicked,
    BannerClosed,
    BannerCloseButtonTapped,
    BannerImpression,
    BannerSourceAttempt,
    BannerSourceFilled,
    BannerSourceFailed,
    BannerBiddingAttempt,
    BannerBiddingFilled,
    BannerBiddingFailed,
};

struct AdEvent {
    AdEventKind kind;
    std::string placementId;
    AdError error;  // empty unless the event is a failure
};

// The failure `kind` of a request for a placement this app does not have.
AdEvent UnknownPlacement(AdEventKind kind, const std::string& placementId);

// "VideoRewarded" and so on: for logs and the tools' dumps.
const char* AdEventName(AdEventKind kind);

// The stand-in's own failure codes.
namespace errors {
inline constexpr const char* kNotInitialised = "1001";
inline constexpr const char* kUnknownPlacement = "1002";
inline constexpr const char* kNoFill = "2001";
inline constexpr const char* kNotReady = "3001";
inline constexpr const char* kAlreadyShowing = "3002";
}  // namespace errors

}  // namespace ads
