// The rewarded video of the one placement the app has: loading (a fill after a short delay,
// or none when scripted), the cached video, and the showing of the house clip with its
// countdown, the player's close and the reward. Events go to the outbox the owner hands
// over to the delivery thread.
//
// A shown video ends in one of three ways: it fails to play (a play failure, nothing else);
// the player closes it early (started, closed: no reward); or it runs to its end (started,
// ended, then reward and close in the order the settings choose; the close waits for the
// player, unless scripted).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdScript.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/HouseClip.h"

namespace ads {

class RewardedVideo {
public:
    enum class Phase {
        Hidden,    // nothing on screen
        Playing,   // the clip runs and counts down
        Finished,  // watched to the end, waiting for the close
    };

    RewardedVideo(const AdSettings& settings, AdScript& script, std::vector<AdEvent>& outbox);

    void Load(const std::string& placementId);
    bool IsReady(const std::string& placementId) const;
    void Show(const std::string& placementId);
    // The cached video expires (a scripted no-fill takes it away).
    void DropCache() { ready_ = false; }

    // The player's taps on the panel.
    void Close();
    void Click();

    void Advance(float seconds);

    Phase phase() const { return phase_; }
    bool showing() const { return phase_ != Phase::Hidden; }
    bool loading() const { return loading_; }
    bool rewarded() const { return rewarded_; }
    float elapsed() const { return elapsed_; }
    float length() const { return settings_.videoSeconds; }
    // Whole seconds left on the countdown (rounded up), 0 once finished.
    int SecondsLeft() const;
    HouseClip& clip() { return clip_; }

private:
    void Emit(AdEventKind kind, AdError error = {});
    void Finish();
    void Reward();

    const AdSettings& settings_;
    AdScript& script_;
    std::vector<AdEvent>& outbox_;
    bool loading_ = false;
    float loadLeft_ = 0;
    bool ready_ = false;
    Phase phase_ = Phase::Hidden;
    VideoScript current_;
    float elapsed_ = 0;
    bool rewarded_ = false;
    uint32_t shows_ = 0;
    HouseClip clip_;
};

}  // namespace ads
