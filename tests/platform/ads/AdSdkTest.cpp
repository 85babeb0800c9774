#include <gtest/gtest.h>

#include <thread>

#include "platform/ads/AdFixture.h"
#include "platform/ads/VideoPanel.h"
#include "platform/engine/MainThread.h"

namespace ads {
namespace {

using Events = std::vector<std::string>;

struct InitCase {
    const char* name;
    std::string appId;     // empty: the app's own
    std::string appKey;    // empty: the app's own
    std::string scripted;  // a scripted failure's message
    std::string failure;   // the reported reason; empty: success
};

class AdInitTest : public AdFixture, public ::testing::WithParamInterface<InitCase> {};

TEST_P(AdInitTest, ReportsSuccessOrWhyItFailed) {
    const InitCase& c = GetParam();
    if (!c.scripted.empty()) sdk->ScriptInitFailure(c.scripted);
    const std::string key = c.appKey.empty() ? settings.appKey : c.appKey;
    sdk->Init(c.appId.empty() ? settings.appId : c.appId, key, rec.Init());
    Advance(0);
    const auto entries = rec.TakeEntries();
    ASSERT_EQ(entries.size(), 1u);
    if (c.failure.empty()) {
        EXPECT_EQ(entries[0].name, "InitSucceeded");
        EXPECT_TRUE(sdk->initialised());
        return;
    }
    EXPECT_EQ(entries[0].name, "InitFailed");
    EXPECT_EQ(entries[0].error.message, c.failure);
    EXPECT_EQ(entries[0].error.message.find(key), std::string::npos);  // the key stays secret
    EXPECT_FALSE(sdk->initialised());

    // Without an initialisation nothing loads or plays.
    sdk->LoadVideo(settings.videoPlacementId);
    sdk->ShowVideo(settings.videoPlacementId);
    sdk->LoadBanner(settings.bannerPlacementId);
    Advance(5);
    const auto refused = rec.TakeEntries();
    ASSERT_EQ(refused.size(), 3u);
    EXPECT_EQ(refused[0].name, "VideoLoadFailed");
    EXPECT_EQ(refused[1].name, "VideoPlayFailed");
    EXPECT_EQ(refused[2].name, "BannerLoadFailed");
    for (const auto& e : refused) EXPECT_EQ(e.error.code, errors::kNotInitialised);
    EXPECT_FALSE(sdk->IsVideoReady(settings.videoPlacementId));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdInitTest,
    ::testing::Values(
        InitCase{"Ok", "", "", "", ""},
        InitCase{"MalformedId", "a12", "", "", "the app id is not a valid app id"},
        InitCase{"IdNotHex", "a123456789abcz", "", "", "the app id is not a valid app id"},
        InitCase{"MalformedKey", "", "0123", "", "the app key is not a valid app key"},
        InitCase{"OtherApp", "b0000000000000", "", "",
                 "the app id and key do not belong to this app"},
        InitCase{"Scripted", "", "", "network unreachable", "network unreachable"}),
    [](const auto& param) { return std::string(param.param.name); });

class RewardedVideoTest : public AdFixture {
protected:
    void SetUp() override {
        AdFixture::SetUp();
        InitOk();
    }
    void Show() {
        sdk->ShowVideo(settings.videoPlacementId);
        ASSERT_EQ(Run(0), Events{"VideoStarted"});
    }
    bool TapClose() { return Tap(Centre(VideoCloseButtonRect(kArea))); }
};

TEST_F(RewardedVideoTest, LoadFillsAfterTheDelayOrNotAtAllWhenScripted) {
    const std::string& p = settings.videoPlacementId;
    sdk->LoadVideo(p);
    sdk->LoadVideo(p);  // a second request joins the first
    EXPECT_EQ(Run(settings.videoLoadSeconds - 0.25f), Events{});
    EXPECT_FALSE(sdk->IsVideoReady(p));
    EXPECT_EQ(Run(0.25f), Events{"VideoLoaded"});
    EXPECT_TRUE(sdk->IsVideoReady(p));
    EXPECT_FALSE(sdk->IsVideoReady("b0000000000000"));

    sdk->ScriptNoFill();  // the cached video expires, the next load finds nothing
    EXPECT_FALSE(sdk->IsVideoReady(p));
    sdk->LoadVideo(p);
    Advance(settings.videoLoadSeconds);
    auto failed = rec.TakeEntries();
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].name, "VideoLoadFailed");
    EXPECT_EQ(failed[0].error.code, errors::kNoFill);
    EXPECT_FALSE(sdk->IsVideoReady(p));
    LoadVideo();  // the script was used once

    sdk->LoadVideo("b0000000000000");
    Advance(0);
    failed = rec.TakeEntries();
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].error.code, errors::kUnknownPlacement);
    EXPECT_EQ(failed[0].placementId, "b0000000000000");
}

struct OrderCase {
    RewardOrder order;
    Events atEnd;    // when the clip runs out
    Events atClose;  // when the player closes it
};

class RewardOrderTest : public RewardedVideoTest,
                        public ::testing::WithParamInterface<OrderCase> {};

TEST_P(RewardOrderTest, WatchingToTheEndGivesTheRewardAroundTheClose) {
    const OrderCase& c = GetParam();
    sdk->SetRewardOrder(c.order);

    // The player sits through the clip and taps close on the end card.
    LoadVideo();
    Show();
    EXPECT_FALSE(sdk->IsVideoReady(settings.videoPlacementId));  // a video plays once
    EXPECT_EQ(Run(3.25f), Events{});
    EXPECT_EQ(sdk->video().SecondsLeft(), 7);  // 6.75 s left, shown rounded up
    EXPECT_EQ(Run(settings.videoSeconds - 3.5f), Events{});
    EXPECT_EQ(sdk->video().SecondsLeft(), 1);
    EXPECT_EQ(Run(0.25f), c.atEnd);
    EXPECT_EQ(sdk->video().phase(), RewardedVideo::Phase::Finished);
    EXPECT_EQ(Run(30), Events{});  // the end card waits for the player
    EXPECT_TRUE(TapClose());
    EXPECT_EQ(Run(0), c.atClose);
    EXPECT_FALSE(sdk->video().showing());

    // Scripted, the same events in the same order.
    LoadVideo();
    sdk->ScriptNextVideo(VideoScript::WatchToEnd());
    Show();
    Events all = c.atEnd;
    all.insert(all.end(), c.atClose.begin(), c.atClose.end());
    EXPECT_EQ(Run(settings.videoSeconds), all);
    EXPECT_FALSE(sdk->video().showing());
}

INSTANTIATE_TEST_SUITE_P(
    Orders, RewardOrderTest,
    ::testing::Values(
        OrderCase{RewardOrder::BeforeClose, {"VideoEnded", "VideoRewarded"}, {"VideoClosed"}},
        OrderCase{RewardOrder::AfterClose, {"VideoEnded"}, {"VideoClosed", "VideoRewarded"}}));

TEST_F(RewardedVideoTest, ClosingEarlyGivesNoReward) {
    // By the player's tap, after a click on the clip.
    LoadVideo();
    Show();
    EXPECT_TRUE(Tap(Centre(VideoClipRect(kArea))));
    EXPECT_EQ(Run(2), Events{"VideoClicked"});
    EXPECT_TRUE(TapClose());
    EXPECT_EQ(Run(settings.videoSeconds * 2), Events{"VideoClosed"});

    // Scripted.
    LoadVideo();
    sdk->ScriptNextVideo(VideoScript::CloseAfter(3));
    Show();
    EXPECT_EQ(Run(2.75f), Events{});
    EXPECT_EQ(Run(settings.videoSeconds * 2), Events{"VideoClosed"});
}

TEST_F(RewardedVideoTest, PlayFailuresSayWhy) {
    const std::string& p = settings.videoPlacementId;
    struct Want {
        std::string code, message;
    };
    std::vector<AdRecorder::Entry> got;
    const auto collect = [&] {
        Advance(0);
        for (auto& e : rec.TakeEntries()) got.push_back(e);
    };
    // No video ready.
    sdk->ShowVideo(p);
    collect();
    // A scripted failure uses up the video.
    LoadVideo();
    sdk->ScriptNextVideo(VideoScript::FailToPlay("-4", "decoder broke"));
    sdk->ShowVideo(p);
    collect();
    EXPECT_FALSE(sdk->video().showing());
    EXPECT_FALSE(sdk->IsVideoReady(p));
    // One video at a time.
    LoadVideo();
    Show();
    LoadVideo();  // the next one may load meanwhile
    sdk->ShowVideo(p);
    collect();
    const std::vector<Want> want{{errors::kNotReady, "no video is ready"},
                                 {"-4", "decoder broke"},
                                 {errors::kAlreadyShowing, "a video is already showing"}};
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].name, "VideoPlayFailed");
        EXPECT_EQ(got[i].placementId, p);
        EXPECT_EQ(got[i].error.code, want[i].code);
        EXPECT_EQ(got[i].error.message, want[i].message);
    }
}

TEST_F(RewardedVideoTest, EventsArriveOnTheDeliveryThreadNeverInsideACall) {
    LoadVideo();
    sdk->ScriptNextVideo(VideoScript::WatchToEnd());
    sdk->ShowVideo(settings.videoPlacementId);
    EXPECT_EQ(sdk->queuedCount(), 1u);  // queued, not delivered
    EXPECT_TRUE(rec.TakeEntries().empty());
    Advance(settings.videoSeconds);
    const auto entries = rec.TakeEntries();
    ASSERT_EQ(entries.size(), 4u);
    for (const auto& e : entries) {
        EXPECT_EQ(e.thread, sdk->deliveryThread()) << e.name;
        EXPECT_NE(e.thread, std::this_thread::get_id()) << e.name;
        EXPECT_EQ(e.placementId, settings.videoPlacementId);
    }
}

// As in the window: frames never wait for the delivery thread, handlers hand their events to
// the main thread, and the game swaps its listeners while events are on their way.
TEST_F(RewardedVideoTest, AFrameThatNeverWaitsStillGetsEveryEventOnTheMainThread) {
    engine::MainThread::Drain();
    const uint64_t before = sdk->deliveredCount();
    int handed = 0;
    const auto toMain = [&handed](const std::string&) { engine::MainThread::Post([&handed] { ++handed; }); };
    const auto failToMain = [toMain](const std::string& p, const AdError&) { toMain(p); };
    const VideoListener video{toMain, failToMain, toMain, toMain, failToMain, toMain, toMain, toMain};
    const BannerListener banner{toMain, failToMain, toMain, failToMain, toMain, toMain, toMain,
                                toMain, toMain,     toMain,     failToMain, toMain, toMain, failToMain};
    sdk->SetVideoListener(video);
    sdk->SetBannerListener(banner);
    sdk->LoadBanner(settings.bannerPlacementId);
    sdk->ShowBanner(settings.bannerPlacementId, BannerPosition::Bottom);
    for (int frame = 0; frame < 60 * 40; ++frame) {
        if (frame % 90 == 0) sdk->LoadVideo(settings.videoPlacementId);
        if (frame % 90 == 75) {
            sdk->ScriptNextVideo(frame % 180 == 75 ? VideoScript::CloseAfter(0.5f) : VideoScript::FailToPlay("-1", "x"));
            sdk->ShowVideo(settings.videoPlacementId);
        }
        if (frame % 7 == 0) sdk->SetVideoListener(video);  // waits for a handler that is running
        sdk->Tick(1.0f / 60);
        engine::MainThread::Drain();
    }
    sdk->WaitForDelivery();
    engine::MainThread::Drain();
    EXPECT_GT(handed, 50);
    EXPECT_EQ(before + static_cast<uint64_t>(handed), sdk->deliveredCount());
}

TEST_F(RewardedVideoTest, TouchesWhileAVideoShowsNeverReachTheGame) {
    const engine::Touch gameFinger{1, engine::TouchPhase::Began, {100, 200}};
    EXPECT_FALSE(sdk->HandleTouch(gameFinger, kArea));  // nothing shown: the game's
    LoadVideo();
    Show();
    const engine::Vec2 elsewhere{10, 10};
    EXPECT_TRUE(sdk->HandleTouch({0, engine::TouchPhase::Began, elsewhere}, kArea));
    EXPECT_TRUE(sdk->HandleTouch({0, engine::TouchPhase::Moved, elsewhere}, kArea));
    EXPECT_TRUE(sdk->HandleTouch({0, engine::TouchPhase::Ended, elsewhere}, kArea));
    EXPECT_TRUE(sdk->HandleTouch({1, engine::TouchPhase::Moved, {100, 210}}, kArea));
    // The finger that went down before the video keeps its end, so the game's touch closes.
    EXPECT_FALSE(sdk->HandleTouch({1, engine::TouchPhase::Ended, {100, 210}}, kArea));
    // A press that slides off the close button before it lifts does not close.
    const engine::Rect close = VideoCloseButtonRect(kArea);
    const engine::Vec2 on = Centre(close);
    EXPECT_TRUE(sdk->HandleTouch({0, engine::TouchPhase::Began, {on.x, kArea.h - on.y}}, kArea));
    EXPECT_TRUE(sdk->HandleTouch({0, engine::TouchPhase::Ended, elsewhere}, kArea));
    EXPECT_TRUE(sdk->video().showing());
    EXPECT_TRUE(TapClose());
    EXPECT_FALSE(sdk->video().showing());
    EXPECT_FALSE(Tap(on));  // closed: the game's again
    EXPECT_EQ(Run(0), Events{"VideoClosed"});
}

}  // namespace
}  // namespace ads
