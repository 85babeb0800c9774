// The banner ad along the bottom of the game screen: loaded once when the component is
// created, shown when the game screen opens (outside the tutorial, while Zen mode is locked,
// and only when the backend switches banners on), hidden when it closes.
#pragma once

#include <functional>
#include <string>

#include "build_settings.h"
#include "platform/ads/AdSdk.h"
#include "platform/engine/Component.h"
#include "platform/engine/LifeGuard.h"

class AccountSDK;

class AnyThingSDKBanner : public engine::Component {
public:
    // The network's banner placement of this app, a build setting.
    static inline std::string mPlacementId_banner_all = build_settings::kAdBannerPlacement;
    // The component of the running scene; null without one.
    static inline AnyThingSDKBanner* instance = nullptr;

    explicit AnyThingSDKBanner(ads::AdSdk& sdk) : sdk_(sdk) {}

    // Set by whoever builds the scene; may stay null in a scene built for a test.
    AccountSDK* accountSdk = nullptr;

    bool beLoad = false;      // a banner is loaded and can be shown
    bool beShowFirst = true;  // the next show is the first, which places the banner

    void Awake() override;
    void OnDestroy() override;

    // Asked by the game screen as it opens.
    void reshowBannerAd();
    // Asked by the game screen as it closes.
    void hideBannerAd();
    void loadBannerAd();
    // The banner's height in layout units.
    int32_t CalculateAdHeight() const { return ads::BannerRequest{}.height; }

private:
    // A network handler (delivery thread) whose action runs on the main thread at the next
    // drain; nothing once this is gone.
    template <class... Args, class Action>
    std::function<void(Args...)> OnMain(Action action);

    ads::AdSdk& sdk_;
    engine::LifeGuard life_;
};
