// What the ad network knows about this app: its id and key, its two placements, and how the
// desktop stand-in paces its videos and banner.
#pragma once

#include <string>

#include "build_settings.h"

namespace ads {

// Whether a watched video's reward event comes before or after its close event; real
// networks do either, so the game must cope with both.
enum class RewardOrder { BeforeClose, AfterClose };

struct AdSettings {
    std::string appId;
    std::string appKey;
    std::string videoPlacementId;
    std::string bannerPlacementId;

    float videoLoadSeconds = 1;  // a load fills after this long
    float videoSeconds = 10;     // length of the house clip
    RewardOrder rewardOrder = RewardOrder::BeforeClose;
    float bannerLoadSeconds = 1;
    float bannerRefreshSeconds = 30;  // a shown banner changes its creative this often

    // The values the build was configured with.
    static AdSettings FromBuild() {
        AdSettings s;
        s.appId = build_settings::kAdAppId;
        s.appKey = build_settings::kAdAppKey;
        s.videoPlacementId = build_settings::kAdVideoPlacement;
        s.bannerPlacementId = build_settings::kAdBannerPlacement;
        return s;
    }
};

}  // namespace ads
