// An ad network with the build's ids, a recorder on every listener, and a clock moved in
// quarter seconds (exact in binary, so delays end on the step they should).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdRecorder.h"
#include "platform/ads/AdSdk.h"

namespace ads {

class AdFixture : public ::testing::Test {
protected:
    static constexpr engine::Rect kArea{0, 0, 216, 468};  // the phone screen at 1/5

    void SetUp() override { Make(AdSettings::FromBuild()); }

    void Make(AdSettings s) {
        settings = s;
        sdk = std::make_unique<AdSdk>(s);
        sdk->SetVideoListener(rec.Video());
        sdk->SetBannerListener(rec.Banner());
    }

    void InitOk() {
        sdk->Init(settings.appId, settings.appKey, rec.Init());
        ASSERT_EQ(Run(0), std::vector<std::string>{"InitSucceeded"});
    }

    void LoadVideo() {
        sdk->LoadVideo(settings.videoPlacementId);
        ASSERT_EQ(Run(settings.videoLoadSeconds), std::vector<std::string>{"VideoLoaded"});
    }

    // Moves the clock by `seconds` and waits for every event to be delivered.
    void Advance(float seconds) {
        for (float left = seconds; left > 0; left -= 0.25f) sdk->Tick(std::min(left, 0.25f));
        sdk->Tick(0);
        sdk->WaitForDelivery();
    }
    // The same, returning the names of the events delivered meanwhile.
    std::vector<std::string> Run(float seconds) {
        Advance(seconds);
        return rec.Take();
    }

    // A tap (down and up) at a point of the phone area given in output pixels, y down.
    bool Tap(engine::Vec2 p, int finger = 0) {
        const engine::Vec2 up{p.x, kArea.h - p.y};
        const bool down = sdk->HandleTouch({finger, engine::TouchPhase::Began, up}, kArea);
        const bool end = sdk->HandleTouch({finger, engine::TouchPhase::Ended, up}, kArea);
        return down && end;
    }
    static engine::Vec2 Centre(engine::Rect r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

    AdSettings settings;
    AdRecorder rec;
    std::unique_ptr<AdSdk> sdk;
};

}  // namespace ads
