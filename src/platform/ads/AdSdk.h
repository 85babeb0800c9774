// The ad network as the game sees it on the desktop: initialisation, a rewarded video that
// the player really watches (a house clip with a countdown, drawn over everything), and a
// banner along the bottom of the phone area. Honest to the player: the reward event comes
// only after the clip has run to its end.
//
// Threads. Call every function from one thread (the game's main thread). Events never reach
// the listeners from inside these calls: each call or clock advance queues them, Tick hands
// the queue to the delivery thread, and the listeners run there (AdListeners.h). The game
// therefore gets its ad events at an arbitrary moment of its frame, as from a real network,
// and must hand them over to its main thread itself.
//
// Time. The clock moves only by Tick: the window passes each frame's real (unscaled) time,
// headless runs the dt of their script, so scripted runs repeat exactly. Headless runs call
// WaitForDelivery after Tick to have every event delivered before they go on.
//
//   ads::AdSdk& sdk = ads::AdSdk::Main();
//   sdk.SetVideoListener({.loaded = ..., .rewarded = ..., .closed = ...});
//   sdk.Init(appId, appKey, {.succeeded = ..., .failed = ...});
//   sdk.LoadVideo(placement);                     // VideoLoaded about a second later
//   if (sdk.IsVideoReady(placement)) sdk.ShowVideo(placement);
//   each frame:  if (!sdk.HandleTouch(touch, area)) game input ...;
//                sdk.Tick(unscaledDt);  ...  sdk.Draw(renderer, area);  // after the game's UI
#pragma once

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdListeners.h"
#include "platform/ads/AdScript.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/Banner.h"
#include "platform/ads/EventDelivery.h"
#include "platform/ads/ListenerSet.h"
#include "platform/ads/RewardedVideo.h"
#include "platform/engine/Input.h"
#include "platform/engine/Renderer.h"

namespace ads {

class AdSdk {
public:
    explicit AdSdk(AdSettings settings = AdSettings::FromBuild());
    ~AdSdk();
    AdSdk(const AdSdk&) = delete;
    AdSdk& operator=(const AdSdk&) = delete;

    // The game's ad network.
    static AdSdk& Main();

    // Writes a log line for every event handed to the delivery thread (off by default).
    void SetDebugLog(bool on) { debugLog_ = on; }
    void SetChannel(std::string channel) { channel_ = std::move(channel); }
    const std::string& channel() const { return channel_; }

    // Reports InitSucceeded, or InitFailed with the reason, to `listener`. It fails when the
    // id or key is malformed or not this app's, or when a failure was scripted.
    void Init(const std::string& appId, const std::string& appKey, InitListener listener);
    bool initialised() const { return initialised_; }

    void SetVideoListener(VideoListener listener) { listeners_.SetVideo(std::move(listener)); }
    void SetBannerListener(BannerListener listener) { listeners_.SetBanner(std::move(listener)); }

    // Rewarded video. Before a successful Init a load fails and a show fails to play.
    void LoadVideo(const std::string& placementId);
    bool IsVideoReady(const std::string& placementId) const;
    void ShowVideo(const std::string& placementId);
    void SetRewardOrder(RewardOrder order) { settings_.rewardOrder = order; }

    // Banner.
    void LoadBanner(const std::string& placementId, const BannerRequest& request = {});
    void ShowBanner(const std::string& placementId, BannerPosition position);
    void ReshowBanner(const std::string& placementId) { banner_.Reshow(placementId); }
    void HideBanner(const std::string& placementId) { banner_.Hide(placementId); }
    void RemoveBanner(const std::string& placementId) { banner_.Remove(placementId); }
    std::string BannerStatus(const std::string& placementId) const;
    std::string BannerValidCaches(const std::string& placementId) const;

    // Scripting for tests and the headless tools.
    void ScriptNextVideo(VideoScript script) { script_.SetNextVideo(std::move(script)); }
    // The cached video expires now and the next load finds nothing.
    void ScriptNoFill();
    void ScriptInitFailure(std::string message) { script_.SetInitFailure(std::move(message)); }
    void ScriptBannerFill(bool fills) { script_.SetBannerFill(fills); }

    // Advances the network's clock (loads, the clip, the banner) and hands every queued
    // event to the delivery thread.
    void Tick(float seconds);
    void WaitForDelivery() { delivery_.WaitUntilDelivered(); }
    std::thread::id deliveryThread() const { return delivery_.threadId(); }
    uint64_t deliveredCount() const { return delivery_.deliveredCount(); }
    // Events queued since the last Tick.
    size_t queuedCount() const { return outbox_.size(); }

    // Draws the banner (when shown) and the video panel (when showing) over whatever is
    // there; `area` is the phone area in output pixels, y down.
    void Draw(engine::Renderer& renderer, engine::Rect area);
    // Call with every touch before the game sees it; true when the touch is the ad layer's
    // and must not reach the game. While a video shows every new touch is swallowed; a
    // finger that went down before keeps its end (so the game's touch state closes). Touch
    // positions are the engine's: output pixels, y up from the bottom edge of `area`.
    bool HandleTouch(const engine::Touch& touch, engine::Rect area);

    const RewardedVideo& video() const { return video_; }
    const Banner& banner() const { return banner_; }
    const AdSettings& settings() const { return settings_; }

private:
    enum class Owner { Game, VideoClose, VideoClip, VideoOther, BannerClose, BannerBody };
    struct Press {
        int fingerId;
        Owner owner;
    };
    Owner Target(engine::Vec2 point, engine::Rect area) const;
    void Release(Owner owner, Owner over);
    // Before a successful Init every request fails with `failure`; true when it did.
    bool RefusedBeforeInit(AdEventKind failure, const std::string& placementId);
    std::string InitProblem(const std::string& appId, const std::string& appKey) const;

    AdSettings settings_;
    AdScript script_;
    std::vector<AdEvent> outbox_;
    bool initialised_ = false;
    bool debugLog_ = false;
    std::string channel_;
    RewardedVideo video_;
    Banner banner_;
    std::vector<Press> presses_;
    ListenerSet listeners_;
    EventDelivery delivery_;  // last: it stops before the listeners go
};

}  // namespace ads
