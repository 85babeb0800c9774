// The banner on the desktop ad network: loaded once at start, shown at the bottom by the
// first show after the load, shown again later, hidden; nothing while banners are off.
#include <gtest/gtest.h>

#include "OnlineWorld.h"
#include "online/AnyThingSDKBanner.h"
#include "platform/ads/BannerView.h"
#include "platform/engine/Log.h"

namespace onlinetest {
namespace {

class Banners : public OnlineWorld {
protected:
    void SetUp() override {
        OnlineWorld::SetUp();
        Register();
        ASSERT_EQ(Login(), 0);
        ASSERT_TRUE(account().openBanner);  // the seed's title data switches banners on
    }
    const ads::Banner& banner() { return world->adSdk->banner(); }
    AnyThingSDKBanner& component() { return *world->banner; }
    bool Loaded() {
        return Pump([&] { return component().beLoad; }, 200);
    }
};

TEST_F(Banners, FirstShowPlacesItAtTheBottomLaterOnesShowItAgain) {
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(banner().request().width, 960);
    EXPECT_EQ(banner().request().height, 150);
    EXPECT_EQ(banner().request().orientation, ads::BannerOrientation::Portrait);
    engine::Log::Capture log;
    component().reshowBannerAd();
    EXPECT_TRUE(banner().shown());
    EXPECT_EQ(banner().position(), ads::BannerPosition::Bottom);
    EXPECT_FALSE(component().beShowFirst);
    EXPECT_TRUE(log.Contains("=======AnyThingSDKBanner==reshowBannerAd"));
    EXPECT_TRUE(Logged(log, "Developer checkAdStatus banner....{"));
    component().hideBannerAd();
    EXPECT_FALSE(banner().shown());
    component().reshowBannerAd();
    EXPECT_TRUE(banner().shown());
    // 150 layout units tall at the bottom of the phone area, whatever its size.
    EXPECT_EQ(component().CalculateAdHeight(), 150);
    const engine::Rect rect = ads::BannerRect(banner(), {0, 0, 540, 1170});
    EXPECT_FLOAT_EQ(rect.h, 75);
    EXPECT_FLOAT_EQ(rect.y + rect.h, 1170);
}

// A game screen opened before the load shows nothing, even once the load has come.
TEST_F(Banners, ShowBeforeTheLoadDoesNothing) {
    Build();  // a new run: the banner is loading
    account().openBanner = true;
    component().reshowBannerAd();
    component().hideBannerAd();
    ASSERT_TRUE(Loaded());
    EXPECT_FALSE(banner().shown());
    EXPECT_TRUE(component().beShowFirst);
}

TEST_F(Banners, SwitchedOffRemotelyNeverShows) {
    ASSERT_TRUE(Loaded());  // still loaded
    account().openBanner = false;
    engine::Log::Capture log;
    component().reshowBannerAd();
    component().hideBannerAd();
    EXPECT_FALSE(banner().shown());
    EXPECT_FALSE(log.Contains("Developer is banner ready...."));
}

// A failed load is logged and not repeated: no banner in that run.
TEST_F(Banners, FailedLoadMeansNoBannerThisRun) {
    world.reset();
    engine::MainThread::Drain();
    engine::Log::Capture log;
    world = std::make_unique<GameWorld>(GameWorldOptions{1, data.path(), ""});
    world->prepareAds = [](ads::AdSdk& sdk) { sdk.ScriptBannerFill(false); };
    world->ConnectOnline({service.path(), data.path(), FixedClock()});
    for (int i = 0; i < 180; ++i) world->Step();
    EXPECT_TRUE(Logged(log, "=======AnyThingSDKBanner==Developer callback onAdLoadFail : : " +
                                AnyThingSDKBanner::mPlacementId_banner_all + "--code:"));
    EXPECT_TRUE(log.Contains("=======AnyThingSDKBanner==Developer failToLoadADSource------"));
    EXPECT_EQ(banner().state(), ads::Banner::State::Failed);
    world->account.openBanner = true;
    component().reshowBannerAd();
    EXPECT_FALSE(banner().shown());
}

}  // namespace
}  // namespace onlinetest
