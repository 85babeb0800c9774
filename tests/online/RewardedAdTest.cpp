// The rewarded-video flow on the desktop ad network and the embedded backend: the player
// sits through the clip (or closes it), the view stages reach the service, the service grants
// the reward, the items are shown and the inventory reloaded before the screen's callback.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <thread>

#include "OnlineWorld.h"
#include "online/AnyThingSDK.h"
#include "platform/engine/Log.h"
#include "services/AudioComponent.h"
#include "services/ConfigCtrl.h"
#include "ui/UI_GetGoodsView.h"

namespace onlinetest {
namespace {

using Code = Config::ErrorCode;
using MainUI::UI_GetGoodsView;
using MainUI::UIManager;

class RewardedAds : public OnlineWorld {
protected:
    void SetUp() override {
        OnlineWorld::SetUp();
        Register();
        ASSERT_EQ(Login(), 0);
        Ready();
    }
    // Telemetry on (as after the first game-data read), the music playing, a video loaded.
    void Ready() {
        AccountSDK::enableWritePlayerEvent = true;
        AccountSDK::enableUpdatePlayerStatistics = true;
        world->config->bgmVolume = 0.7f;
        world->audio->PlayBGM("event:/gameBGM");
        ASSERT_TRUE(Until([&] { return AnyThingSDK::instance && sdk().IsVideoReady(build_settings::kAdVideoPlacement); }));
    }
    ads::AdSdk& sdk() { return *world->adSdk; }
    // A video is loaded (a load is started when none is on its way).
    bool Loaded() {
        if (!sdk().IsVideoReady(build_settings::kAdVideoPlacement) && !sdk().video().loading()) world->ads->Adload();
        return Until([&] { return sdk().IsVideoReady(build_settings::kAdVideoPlacement); });
    }
    float Music() const { return world->audio->m_AudioManager.BGMEvent.volume; }

    // Frames (waiting for backend answers in between) until `done`; the player closes the
    // reward screen whenever it comes up. False after 20 s of real time or `maxFrames`.
    template <class Pred>
    bool Until(Pred reached, int maxFrames = 3000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int frames = 0; !reached();) {
            if (std::chrono::steady_clock::now() > end || frames >= maxFrames) return false;
            if (account().PendingRequests() > 0 && engine::MainThread::PendingCount() == 0) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                continue;
            }
            auto* goods = UIManager::Get<UI_GetGoodsView>();
            if (goods && goods->IsShowing() && goodsShown.size() > closedGoods_) {
                shownGoods.push_back(goods->goods());
                closedGoods_ = goodsShown.size();
                goods->ButtonOk_CallBack();
            }
            world->Step();
            ++frames;
        }
        return true;
    }
    // The flow has ended: its callback ran, or nothing of it is left (no video or reward
    // screen, no loading indicator, no request or hand-over on its way).
    bool Ended() {
        return done || (!sdk().video().showing() && !account().loadingShown && !account().Busy() &&
                        goodsShown.size() == closedGoods_ &&
                        !account().RewardClaimPending() && engine::MainThread::PendingCount() == 0);
    }
    // One flow for `appId`, the next video as `script`; true when it ended.
    bool Run(const std::string& appId, ads::VideoScript script = ads::VideoScript::WatchToEnd()) {
        sdk().ScriptNextVideo(script);
        done.reset();
        account().GetAdPlacements(appId, [this](Code c) { done = c; });
        return Until([&] { return Ended(); });
    }
    int Held(int32_t id) {
        const auto& map = *account().player.packageMap;
        return map.count(id) ? map.at(id)->count : 0;
    }
    std::optional<int32_t> Stat(const std::string& name) {
        auto maker = Maker();
        const auto r = maker->GetPlayerStatistics(MakerLogin(*maker, TapId()), {{name}});
        if (!r.ok() || r.result->Statistics.empty()) return std::nullopt;
        return r.result->Statistics.front().Value;
    }
    int64_t StartedViews(const std::string& placement) { return Maker()->adPlacements().CountStartedViews(placement); }
    size_t Events(const std::string& name) { return Maker()->playerEvents().List(name).size(); }

    std::optional<Code> done;
    std::vector<std::vector<GoodsInfo>> shownGoods;
    size_t closedGoods_ = 0;  // reward screens the player closed
};

// Every reward of the game, watched to the end: what the service grants, what the player is
// shown, and the screen's completion.
TEST_F(RewardedAds, EachRewardFlowEndToEnd) {
    const struct {
        const char* name;
        std::string appId;
        std::vector<int32_t> granted;  // items shown, in order
        const char* statistic;         // raised by one, or none
    } cases[] = {
        {"rebirth", Config::rebirthAdId, {}, nullptr},
        {"extra items", Config::rewardAdId, {10001, 10002, 10005}, nullptr},
        {"daily tries", Config::addCountAdId, {}, nullptr},
        {"new-player gift", Config::newRewardAdId, {20001, 10004, 10003}, AccountSDK::kNewGiftTimes},
        {"game-over gift with a video", Config::newRewardDaily, {20001, 20001}, nullptr},
        {"support video", Config::DevReward, {}, nullptr},
        {"Zen unlock", Config::ZenUnlockReward, {}, AccountSDK::kUnlockZenTimes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shownGoods.clear();
        std::map<int32_t, int> before;
        for (int32_t id : c.granted) before[id] = Held(id);
        const auto statBefore = c.statistic ? Stat(c.statistic).value_or(0) : 0;
        const auto adsShown = Stat("count_ad_times").value_or(0);
        ASSERT_TRUE(Run(c.appId));
        EXPECT_EQ(done, Code::Success);
        EXPECT_FALSE(account().loadingShown);
        EXPECT_FALSE(account().dialog);
        EXPECT_FLOAT_EQ(Music(), 0.7f);
        if (c.granted.empty()) {
            EXPECT_TRUE(shownGoods.empty());
        } else {
            ASSERT_EQ(shownGoods.size(), 1u);
            std::vector<int32_t> ids;
            for (const GoodsInfo& g : shownGoods[0]) {
                ids.push_back(g.goodsId);
                EXPECT_EQ(g.count, 1);
                EXPECT_FALSE(g.ItemInstanceId);
            }
            EXPECT_EQ(ids, c.granted);
        }
        std::map<int32_t, int> after = before;
        for (int32_t id : c.granted) ++after[id];
        for (const auto& [id, n] : after) EXPECT_EQ(Held(id), n) << "item " << id;  // the reloaded inventory
        if (c.statistic) {
            EXPECT_EQ(Stat(c.statistic), statBefore + 1);
        }
        EXPECT_EQ(Stat("count_ad_times"), adsShown + 1);
        EXPECT_EQ(StartedViews("P" + c.appId), 1);
        // The next video loads ahead after every close.
        ASSERT_TRUE(Loaded());
    }
    EXPECT_EQ(Stat("count_ad_finish_times"), 7);
    EXPECT_EQ(Events("VORNE_AD"), 7u);
}

// The window never waits for the ad network: its events come in the middle of frames, on
// the delivery thread, and still reach the game through the main thread.
TEST_F(RewardedAds, AWindowThatNeverWaitsForTheNetworkGetsTheRewardAllTheSame) {
    world->waitForAdEvents = false;
    const int before = Held(10005);
    sdk().ScriptNextVideo(ads::VideoScript::WatchToEnd());
    account().GetAdPlacements(Config::rewardAdId, [this](Code c) { done = c; });
    // Frames a little apart, as a window's are: without a wait a frame budget runs out before
    // the delivery thread is scheduled on a busy machine.
    const auto paced = [&] {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        return done.has_value();
    };
    ASSERT_TRUE(Until(paced, 60 * 60));
    EXPECT_EQ(done, Code::Success);
    EXPECT_EQ(Held(10005), before + 1);
    ASSERT_TRUE(Loaded());  // the next video, loaded ahead
}

// The main menu's completion runs on the flow's success: three more daily tries.
TEST_F(RewardedAds, CompletionsOfTheMenu) {
    const int32_t tries = account().player.leftCount;
    std::optional<Code> added;
    sdk().ScriptNextVideo(ads::VideoScript::WatchToEnd());
    account().GetAdPlacements(Config::addCountAdId, [&](Code) { account().AddDailyCount([&](Code c) { added = c; }); });
    ASSERT_TRUE(Until([&] { return added.has_value(); }));
    EXPECT_EQ(account().player.leftCount, tries + 3);

}

// The game-over gift without a video: the reward at once, no view, no shown-video count. It
// is paid once for the game that started (the count the picking screen sends); a second
// claim for that game stops at the error dialog.
TEST_F(RewardedAds, GiftWithoutAVideo) {
    std::optional<Code> code;
    const int gifts = Held(20001);
    account().CountPlayTimesStart();
    account().GetAdPlacementsImt(Config::newRewardDaily, [&](Code c) { code = c; });
    ASSERT_TRUE(Until([&] { return code.has_value(); }));
    EXPECT_EQ(*code, Code::Success);
    EXPECT_EQ(shownGoods.size(), 1u);
    EXPECT_EQ(Held(20001), gifts + 2);
    EXPECT_FALSE(sdk().video().showing());
    EXPECT_EQ(Stat("count_ad_times"), std::nullopt);
    EXPECT_EQ(StartedViews("P10006"), 0);
    EXPECT_FALSE(account().loadingShown);
    code.reset();
    account().GetAdPlacementsImt(Config::newRewardDaily, [&](Code c) { code = c; });
    ASSERT_TRUE(Until([&] { return account().dialog.has_value() && !account().loadingShown; }));
    EXPECT_FALSE(code.has_value());
    EXPECT_NE(account().dialog->text.find("/Client/RewardAdActivity"), std::string::npos) << account().dialog->text;
    EXPECT_EQ(Held(20001), gifts + 2);
}

// Real networks send the reward before or after the close; the flow is the same.
TEST_F(RewardedAds, BothRewardOrders) {
    for (auto order : {ads::RewardOrder::BeforeClose, ads::RewardOrder::AfterClose}) {
        SCOPED_TRACE(order == ads::RewardOrder::AfterClose ? "after close" : "before close");
        sdk().SetRewardOrder(order);
        ASSERT_TRUE(Loaded());
        const int held = Held(10001);
        engine::Log::Capture log;
        ASSERT_TRUE(Run(Config::rewardAdId));
        EXPECT_EQ(done, Code::Success);
        EXPECT_EQ(Held(10001), held + 1);
        EXPECT_FALSE(account().loadingShown);
        const auto texts = log.texts();
        const auto at = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) - texts.begin(); };
        EXPECT_LT(at("======#TopOn showAd"), at("======#TopOn onAdVideoStartEvent"));
        EXPECT_LT(at("======#TopOn onAdVideoStartEvent"), at("======#TopOn onAdVideoEndEvent"));
        EXPECT_LT(at("======#TopOn onAdVideoEndEvent"), at("======#PlayFab RewardAd End"));
        if (order == ads::RewardOrder::AfterClose)
            EXPECT_LT(at("======#TopOn onAdVideoClosedEvent"), at("======#TopOn onReward"));
        else
            EXPECT_LT(at("======#TopOn onReward"), at("======#TopOn onAdVideoClosedEvent"));
    }
}

// While the clip plays the music is silent; the video's events reach the game only at the
// end of a frame.
TEST_F(RewardedAds, MusicSilentWhileTheVideoPlays) {
    sdk().ScriptNextVideo(ads::VideoScript::WatchToEnd());
    account().GetAdPlacements(Config::DevReward, [this](Code c) { done = c; });
    ASSERT_TRUE(Until([&] { return sdk().video().showing(); }));
    EXPECT_FLOAT_EQ(Music(), 0);
    EXPECT_TRUE(account().loadingShown);
    ASSERT_TRUE(Until([&] { return Ended(); }));
    EXPECT_FLOAT_EQ(Music(), 0.7f);
}

// Each row of the failure table: what the player sees, and the callback never runs.
TEST_F(RewardedAds, FailuresNeverRunTheCallback) {
    enum class Fail { PlacementRequest, NoVideo, PlayFailure, ClosedEarly, Claim };
    const struct {
        const char* name;
        Fail fail;
        std::string dialog;  // the start of the message shown; empty: none
    } cases[] = {
        {"placement request fails", Fail::PlacementRequest, Config::playfabError + "/Client/GetAdPlacements"},
        {"no video after the wait", Fail::NoVideo, Config::adErrorNoLoadToPlay},
        {"video fails to play", Fail::PlayFailure, Config::adError + "[0002]onAdVideoPlayFail5001decoder broke"},
        {"closed before its end", Fail::ClosedEarly, ""},
        {"reward claim fails", Fail::Claim, Config::playfabError + "/Client/RewardAdActivity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        account().dialog.reset();
        ASSERT_TRUE(Loaded());
        const int held = Held(10001);
        ads::VideoScript script = ads::VideoScript::WatchToEnd();
        if (c.fail == Fail::PlacementRequest) client().hooks().FailNext(backend::Operation::GetAdPlacements);
        if (c.fail == Fail::NoVideo) sdk().ScriptNoFill();
        if (c.fail == Fail::PlayFailure) script = ads::VideoScript::FailToPlay("5001", "decoder broke");
        if (c.fail == Fail::ClosedEarly) script = ads::VideoScript::CloseAfter(2);
        if (c.fail == Fail::Claim) client().hooks().FailNext(backend::Operation::RewardAdActivity);
        const size_t errors = ErrorReports().size();
        ASSERT_TRUE(Run(Config::rewardAdId, script));
        EXPECT_FALSE(done);
        EXPECT_FALSE(account().loadingShown);
        EXPECT_FLOAT_EQ(Music(), 0.7f);
        EXPECT_EQ(Held(10001), held);
        const std::string shown = account().dialog ? account().dialog->text : "";
        EXPECT_EQ(shown.substr(0, c.dialog.size()), c.dialog) << shown;
        EXPECT_EQ(c.dialog.empty(), shown.empty());
        const auto reports = ErrorReports();
        if (c.fail == Fail::NoVideo) {
            ASSERT_FALSE(reports.empty());
            EXPECT_EQ(reports.back(), "no more ad");
        }
        EXPECT_EQ(reports.size(), errors + (c.dialog.empty() || c.fail == Fail::PlayFailure ? 0 : 1));
    }
}

// tryPlayAd waits once, 3 seconds, for a video that was still loading, and shows it then.
TEST_F(RewardedAds, OneWaitForAVideoStillLoading) {
    sdk().ScriptNoFill();
    world->ads->Adload();  // answers no fill: nothing is cached now
    ASSERT_TRUE(Until([&] { return !sdk().video().loading(); }));
    ASSERT_FALSE(sdk().IsVideoReady(build_settings::kAdVideoPlacement));
    sdk().ScriptNextVideo(ads::VideoScript::WatchToEnd());
    const auto start = engine::Time::frameCount;
    account().GetAdPlacements(Config::DevReward, [this](Code c) { done = c; });
    ASSERT_TRUE(Until([&] { return sdk().video().showing() || account().dialog.has_value(); }));
    EXPECT_FALSE(account().dialog);
    EXPECT_NEAR(static_cast<double>(engine::Time::frameCount - start), 181.0, 3.0);
    ASSERT_TRUE(Until([&] { return Ended(); }));
    EXPECT_EQ(done, Code::Success);
}

// Without a placement for the identifier the video still plays; nothing is reported or
// claimed, and the callback runs at the reward.
TEST_F(RewardedAds, NoPlacementForTheIdentifier) {
    Make([](backend::Service& s) {
        s.database().Prepare("DELETE FROM ad_placements WHERE ad_unit = '10007'").Run();
    });
    ASSERT_TRUE(Run(Config::DevReward));
    EXPECT_EQ(done, Code::Success);
    EXPECT_FALSE(account().loadingShown);
    EXPECT_FALSE(account().m_RewardId);
    EXPECT_EQ(StartedViews("P10007"), 0);
}

// A failed view-stage report shows the backend's error, and the video goes on to its reward.
TEST_F(RewardedAds, FailedStageReportLetsTheVideoGoOn) {
    client().hooks().FailNext(backend::Operation::ReportAdActivity);
    const int held = Held(10002);
    ASSERT_TRUE(Run(Config::rewardAdId));
    EXPECT_EQ(done, Code::Success);
    EXPECT_EQ(Held(10002), held + 1);
    ASSERT_TRUE(account().dialog);
    EXPECT_EQ(account().dialog->text.rfind(Config::playfabError + "/Client/ReportAdActivity", 0), 0u);
}

// After a failed initialisation every flow shows the init error and never asks the network.
TEST_F(RewardedAds, InitFailureEndsEveryFlowAtOnce) {
    world.reset();
    engine::MainThread::Drain();
    engine::Log::Capture log;
    world = std::make_unique<GameWorld>(GameWorldOptions{1, data.path(), ""});
    world->prepareAds = [](ads::AdSdk& sdk) { sdk.ScriptInitFailure("no network"); };
    world->ConnectOnline({service.path(), data.path(), FixedClock()});
    for (int i = 0; i < 120; ++i) world->Step();
    EXPECT_TRUE(log.Contains("TopOn初始化失败===========initFail===========no network"));
    EXPECT_FALSE(AnyThingSDK::instance);
    const uint64_t delivered = sdk().deliveredCount();
    account().SetLoading(true);
    account().GetAdPlacements(Config::rebirthAdId, [this](Code c) { done = c; });
    ASSERT_TRUE(account().dialog);
    EXPECT_EQ(account().dialog->text, Config::adErrorInit);
    EXPECT_FALSE(account().loadingShown);
    for (int i = 0; i < 60; ++i) world->Step();
    EXPECT_EQ(sdk().deliveredCount(), delivered);
    EXPECT_FALSE(done);
}

// The service refuses claims that no watched view backs, with an error report; a reward it
// granted is never lost, even when the reload after the reward screen fails.
TEST_F(RewardedAds, ClaimsWithoutAWatchedViewAreRefused) {
    ASSERT_TRUE(Run(Config::rewardAdId));
    ASSERT_EQ(done, Code::Success);
    const int held = Held(10001);
    const struct {
        const char* name;
        std::function<void()> prepare;
        const char* why;
    } cases[] = {
        {"twice for one view", [] {}, "already rewarded"},
        {"after a view closed before its end",
         [&] {
             ASSERT_TRUE(Loaded());
             ASSERT_TRUE(Run(Config::rewardAdId, ads::VideoScript::CloseAfter(1)));
         },
         "closed before its end"},
        {"without a started view",
         [&] {
             account().m_PlacementId = "P10005";
             account().m_RewardId = "R10005";
         },
         "no started view"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        account().dialog.reset();
        done.reset();
        const size_t errors = ErrorReports().size();
        account().AdFinishDeal();
        Settle();
        ASSERT_TRUE(account().dialog);
        EXPECT_NE(account().dialog->text.find(c.why), std::string::npos) << account().dialog->text;
        EXPECT_EQ(ErrorReports().size(), errors + 1);
        EXPECT_FALSE(done);
        EXPECT_EQ(Held(10001), held);
    }

    // Granted, then the reload fails: the items are there at the next reload.
    account().dialog.reset();
    ASSERT_TRUE(Loaded());
    client().hooks().FailNext(backend::Operation::GetUserInventory);
    ASSERT_TRUE(Run(Config::rewardAdId));
    EXPECT_EQ(done, Code::Success);  // the reload's code does not matter
    std::optional<Code> reload;
    account().GetCharacterInventory([&](Code c) { reload = c; });
    ASSERT_TRUE(Until([&] { return reload.has_value(); }));
    EXPECT_EQ(Held(10001), held + 1);
}

}  // namespace
}  // namespace onlinetest
