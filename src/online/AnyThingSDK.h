// The rewarded videos of the ad network: initialises the network when it is created, keeps
// a video loaded ahead, shows it, and turns the network's eight video events into the game's
// reward flow (AccountSDK reports the view stages and claims the reward from the backend).
//
// The network delivers its events on a thread of its own, at any moment of a frame. Each
// handler only hands its action over: to the main thread, where it waits for the end of the
// frame (DoSomethingAfterFrame) and runs there.
#pragma once

#include <functional>
#include <string>

#include "build_settings.h"
#include "platform/ads/AdSdk.h"
#include "platform/engine/Component.h"
#include "platform/engine/LifeGuard.h"

class AccountSDK;

class AnyThingSDK : public engine::Component {
public:
    // The network's ids of this app, build settings.
    static inline std::string appKey = build_settings::kAdAppKey;
    static inline std::string appId = build_settings::kAdAppId;
    static inline std::string mPlacementId_rewardvideo_all = build_settings::kAdVideoPlacement;
    // The component once the network reported a successful initialisation; null before,
    // after a failed one, and once the component is gone.
    static inline AnyThingSDK* instance = nullptr;

    // Seconds tryPlayAd waits for a video that was not loaded yet.
    static constexpr float kRetrySeconds = 3;

    // `channel`: the store channel the network is told of at its start-up.
    AnyThingSDK(ads::AdSdk& sdk, std::string channel) : sdk_(sdk), channel_(std::move(channel)) {}

    // Set by whoever builds the scene; may stay empty in a scene built for a test.
    AccountSDK* accountSdk = nullptr;
    // The background music: silent while a video plays, back at the settings' volume after.
    std::function<void(bool muted)> muteMusic;
    // The video events the rest of the game hears of.
    std::function<void()> videoLoaded;
    std::function<void()> videoRewarded;

    // The network's start-up: debug log off, the channel, the initialisation.
    void Awake() override;
    void OnDestroy() override;

    void Adload();
    // A video is ready; when none is, a load starts.
    bool haveAdLoad();
    void showAd();
    // Shows the video now, or loads one and tries once more kRetrySeconds later.
    void tryPlayAd();
    engine::Routine CallEveryInterval(float interval);
    // Runs `action` (when there is one) at the end of the current frame.
    engine::Routine DoSomethingAfterFrame(std::function<void()> action);

    void initSuccess();
    void initFail(const std::string& message);

    ads::AdSdk& sdk() { return sdk_; }

private:
    // A network handler (called on the delivery thread) that hands `action` with the event's
    // arguments over to the end of the main thread's frame; nothing once this is gone.
    template <class... Args, class Action>
    std::function<void(Args...)> Deferred(Action action);
    void SubscribeVideoEvents();
    void OnPlayFailed(const ads::AdError& error);
    void OnClosed();
    void MuteMusic(bool muted);

    ads::AdSdk& sdk_;
    std::string channel_;
    engine::LifeGuard life_;
};
