// The banner ad along the bottom of the game screen. Until the ad layer is connected it only
// keeps what the game asked of it: whether the banner should be up, and every request.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"

class AnyThingSDKBanner : public engine::Component {
public:
    // The component of the running scene; null without one.
    static inline AnyThingSDKBanner* instance = nullptr;

    bool shown = false;
    std::vector<std::string> calls;  // "reshowBannerAd", "hideBannerAd"

    void Awake() override;
    void OnDestroy() override;

    // Asked by the game screen as it opens (outside the tutorial, while Zen is locked).
    void reshowBannerAd();
    // Asked by the game screen as it closes.
    void hideBannerAd();
};
