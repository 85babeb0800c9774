// The banner of the one banner placement the app has. A load asks the mediation for a fill
// (bidding and ad-source steps, then the load or its failure after a short delay). The first
// show places the loaded banner at the bottom of the phone area; after a hide it can be shown
// again where it was. While shown it changes its creative now and then by itself (auto
// refresh). Its close button hides it. Events go to the owner's outbox.
#pragma once

#include <string>
#include <vector>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdScript.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/HouseClip.h"

namespace ads {

enum class BannerOrientation { Portrait, Landscape };
enum class BannerPosition { Bottom, Top };

// The size asked for, in units of the phone layout (1080 × 2340).
struct BannerRequest {
    int width = 960;
    int height = 150;
    int adaptiveWidth = 960;
    BannerOrientation orientation = BannerOrientation::Portrait;
};

class Banner {
public:
    enum class State { None, Loading, Loaded, Failed };

    Banner(const AdSettings& settings, AdScript& script, std::vector<AdEvent>& outbox);

    void Load(const std::string& placementId, const BannerRequest& request);
    // Places and shows a loaded banner; nothing before the load.
    void Show(const std::string& placementId, BannerPosition position);
    // Shows a placed banner again; nothing when it was never placed.
    void Reshow(const std::string& placementId);
    void Hide(const std::string& placementId);
    // Takes the banner down and forgets it; the next one needs a new load.
    void Remove(const std::string& placementId);
    // The network's status text and list of cached banners, as JSON texts.
    std::string Status(const std::string& placementId) const;
    std::string ValidCaches(const std::string& placementId) const;

    // The player's taps.
    void Click();
    void TapCloseButton();

    void Advance(float seconds);

    State state() const { return state_; }
    bool shown() const { return shown_; }
    bool placed() const { return placed_; }
    BannerPosition position() const { return position_; }
    const BannerRequest& request() const { return request_; }
    int creative() const { return creative_; }
    HouseClip& clip() { return clip_; }

private:
    bool Ours(const std::string& placementId) const {
        return placementId == settings_.bannerPlacementId;
    }
    void Emit(AdEventKind kind, AdError error = {});
    // One pass through the mediation; true when it filled.
    bool Fill(AdEventKind filled, AdEventKind failed);
    void Display();

    const AdSettings& settings_;
    AdScript& script_;
    std::vector<AdEvent>& outbox_;
    State state_ = State::None;
    float loadLeft_ = 0;
    float refreshLeft_ = 0;
    bool placed_ = false;
    bool shown_ = false;
    BannerPosition position_ = BannerPosition::Bottom;
    BannerRequest request_;
    int creative_ = 0;
    HouseClip clip_;
};

}  // namespace ads
