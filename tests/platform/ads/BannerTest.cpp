/*
 * Takes one banner placement through loading, showing, hiding, refreshing, tapping and removal,
 * and checks both the events reported and the banner's own state. The fixture initialises the SDK
 * before each test, so the tests begin at the load. From there they alternate SDK calls with steps
 * of test time, since fills and refreshes arrive only after the configured seconds. Event lists
 * are compared whole, so an extra, missing or reordered event fails the test.
 */
#include <gtest/gtest.h>

#include "platform/ads/AdFixture.h"
#include "platform/ads/BannerView.h"

namespace ads {
namespace {

using Events = std::vector<std::string>;

class BannerTest : public AdFixture {
protected:
    void SetUp() override {
        AdFixture::SetUp();
        InitOk();
    }
    const std::string& p() const { return settings.bannerPlacementId; }
};

TEST_F(BannerTest, LoadsOnceThenShowsHidesAndRefreshesItself) {
    sdk->ShowBanner(p(), BannerPosition::Bottom);  // before any load: nothing
    EXPECT_EQ(sdk->BannerStatus(p()), R"({"isLoading":false,"isReady":false})");
    sdk->LoadBanner(p(), {});
    // A step of zero seconds delivers the two attempts, but the fill needs bannerLoadSeconds to
    // pass.
    EXPECT_EQ(Run(0), (Events{"BannerBiddingAttempt", "BannerSourceAttempt"}));
    EXPECT_EQ(sdk->BannerStatus(p()), R"({"isLoading":true,"isReady":false})");
    EXPECT_EQ(Run(settings.bannerLoadSeconds),
              (Events{"BannerBiddingFilled", "BannerSourceFilled", "BannerLoaded"}));
    EXPECT_EQ(sdk->BannerStatus(p()), R"({"isLoading":false,"isReady":true})");
    EXPECT_EQ(sdk->BannerValidCaches(p()), R"([{"adsource_id":"house","creative":1}])");
    EXPECT_FALSE(sdk->banner().shown());

    sdk->ReshowBanner(p());  // never placed: nothing
    EXPECT_FALSE(sdk->banner().shown());
    sdk->ShowBanner(p(), BannerPosition::Bottom);
    EXPECT_EQ(Run(0), Events{"BannerImpression"});
    sdk->HideBanner(p());
    EXPECT_FALSE(sdk->banner().shown());
    EXPECT_EQ(Run(settings.bannerRefreshSeconds), Events{});  // hidden banners do not refresh
    sdk->ReshowBanner(p());
    EXPECT_TRUE(sdk->banner().shown());
    // The first impression belongs to the reshow above. The next five events are the refresh
    // loading, and the last impression is the new creative, hence number 2 below.
    EXPECT_EQ(Run(settings.bannerRefreshSeconds),
              (Events{"BannerImpression", "BannerBiddingAttempt", "BannerSourceAttempt",
                      "BannerBiddingFilled", "BannerSourceFilled", "BannerRefreshed",
                      "BannerImpression"}));
    EXPECT_EQ(sdk->banner().creative(), 2);

    // Taps: the body is a click, the corner button closes it.
    EXPECT_TRUE(Tap(Centre(BannerRect(sdk->banner(), kArea))));
    EXPECT_TRUE(Tap(Centre(BannerCloseButtonRect(sdk->banner(), kArea))));
    EXPECT_EQ(Run(0), (Events{"BannerClicked", "BannerCloseButtonTapped", "BannerClosed"}));
    EXPECT_FALSE(sdk->banner().shown());
    EXPECT_FALSE(Tap(Centre(BannerRect(sdk->banner(), kArea))));  // hidden: the game's touch

    // Unlike a hidden banner, a removed one cannot be reshown, and its cached creative goes too.
    sdk->RemoveBanner(p());
    sdk->ReshowBanner(p());
    EXPECT_FALSE(sdk->banner().shown());
    EXPECT_EQ(sdk->BannerValidCaches(p()), "[]");
}

TEST_F(BannerTest, FailedFillsOnlyReport) {
    sdk->ScriptBannerFill(false);
    sdk->LoadBanner(p(), {});
    Advance(settings.bannerLoadSeconds);
    const auto entries = rec.TakeEntries();
    // The final failure is the last of five entries. The assertion stops the test before index 4
    // is read from a shorter list.
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[4].name, "BannerLoadFailed");
    EXPECT_EQ(entries[4].error.code, errors::kNoFill);
    EXPECT_EQ(entries[4].placementId, p());
    sdk->ShowBanner(p(), BannerPosition::Bottom);
    EXPECT_FALSE(sdk->banner().shown());

    // A refresh that finds nothing keeps the creative on screen.
    sdk->LoadBanner(p(), {});
    Advance(settings.bannerLoadSeconds);
    sdk->ShowBanner(p(), BannerPosition::Bottom);
    sdk->ScriptBannerFill(false);
    // Delivers and discards what the load and the show reported, so the list below starts with the
    // refresh.
    Advance(0);
    rec.Take();
    EXPECT_EQ(Run(settings.bannerRefreshSeconds),
              (Events{"BannerBiddingAttempt", "BannerSourceAttempt", "BannerBiddingFailed",
                      "BannerSourceFailed", "BannerRefreshFailed"}));
    EXPECT_TRUE(sdk->banner().shown());
    EXPECT_EQ(sdk->banner().creative(), 1);

    // An unknown placement gives a single error entry, with no attempt events before it.
    sdk->LoadBanner("b0000000000000", {});
    Advance(0);
    const auto unknown = rec.TakeEntries();
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_EQ(unknown[0].error.code, errors::kUnknownPlacement);
}

}  // namespace
}  // namespace ads
