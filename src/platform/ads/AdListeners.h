// The handlers the game hangs on the ad layer. Every handler is called on the ad layer's
// delivery thread, never on the thread that calls the ad layer; a handler that touches game
// state must hand the work over to the main thread itself. Empty handlers are skipped.
#pragma once

#include <functional>
#include <string>

#include "platform/ads/AdEvent.h"

namespace ads {

using PlacementHandler = std::function<void(const std::string& placementId)>;
using FailureHandler = std::function<void(const std::string& placementId, const AdError& error)>;

struct InitListener {
    std::function<void()> succeeded;
    std::function<void(const std::string& message)> failed;
};

// The eight rewarded-video events.
struct VideoListener {
    PlacementHandler loaded;
    FailureHandler loadFailed;
    PlacementHandler started;
    PlacementHandler ended;  // watched to the end
    FailureHandler playFailed;
    PlacementHandler clicked;
    PlacementHandler rewarded;
    PlacementHandler closed;
};

// The fourteen banner events: load, display and the mediation steps behind a fill.
struct BannerListener {
    PlacementHandler loaded;
    FailureHandler loadFailed;
    PlacementHandler refreshed;  // a shown banner changed its creative by itself
    FailureHandler refreshFailed;
    PlacementHandler clicked;
    PlacementHandler closed;
    PlacementHandler closeButtonTapped;
    PlacementHandler impression;
    PlacementHandler sourceAttempt;
    PlacementHandler sourceFilled;
    FailureHandler sourceFailed;
    PlacementHandler biddingAttempt;
    PlacementHandler biddingFilled;
    FailureHandler biddingFailed;
};

}  // namespace ads
