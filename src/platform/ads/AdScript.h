// What tests and the headless tools have told the stand-in to do next: how the next shown
// video goes, whether the next video load finds nothing, whether the next initialisation
// fails, whether the next banner fill fails. Each entry is used once.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/ads/AdEvent.h"

namespace ads {

enum class VideoOutcome {
    PlayerDecides,  // nothing scripted: the clip plays and waits for the player's taps
    WatchToEnd,     // the player sits through the clip and closes it at its end
    CloseEarly,     // the player closes it after `closeAfter` seconds
    FailToPlay,     // the show fails with `failure`
};

struct VideoScript {
    VideoOutcome outcome = VideoOutcome::PlayerDecides;
    float closeAfter = 1;
    AdError failure;

    static VideoScript WatchToEnd() { return {VideoOutcome::WatchToEnd, 0, {}}; }
    static VideoScript CloseAfter(float seconds) { return {VideoOutcome::CloseEarly, seconds, {}}; }
    static VideoScript FailToPlay(std::string code, std::string message) {
        return {VideoOutcome::FailToPlay, 0, {std::move(code), std::move(message)}};
    }
};

class AdScript {
public:
    void SetNextVideo(VideoScript script) { video_ = std::move(script); }
    void SetNoFill() { noFill_ = true; }
    void SetInitFailure(std::string message) { initFailure_ = std::move(message); }
    void SetBannerFill(bool fills) { bannerFails_ = !fills; }

    VideoScript TakeVideo();
    bool TakeNoFill();
    std::optional<std::string> TakeInitFailure();
    bool TakeBannerFailure();

private:
    std::optional<VideoScript> video_;
    bool noFill_ = false;
    std::optional<std::string> initFailure_;
    bool bannerFails_ = false;
};

}  // namespace ads
