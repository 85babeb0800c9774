// GameUi with the online services: start-up logs in on the embedded backend (network time
// from a local responder), the new player is named as the naming screen names one, the game
// data is read, and a Normal game runs; the ad network has a video loaded. Videos play on the
// desktop ad network and their rewards come from the embedded backend.
#pragma once

#include <chrono>
#include <string>
#include <vector>
#include <thread>

#include <nlohmann/json.hpp>

#include "build_settings.h"
#include "online/AnyThingSDK.h"
#include "online/FixedClock.h"
#include "online/NetworkTime.h"
#include "online/NtpServer.h"
#include "platform/backend/BackendClient.h"
#include "platform/backend/Service.h"
#include "ui/GameUi.h"

namespace uitest {

class OnlineGameUi : public GameUi {
protected:
    void SetUp() override {
        ToNaming();
        if (HasFatalFailure()) return;
        bool named = false, read = false;
        world.account.NewPlayer("Tester", [&](Config::ErrorCode code, auto) { named = code == Config::ErrorCode::Success; });
        ASSERT_TRUE(Until([&] { return named; }));
        world.account.GetGameData([&](Config::ErrorCode) { read = true; });
        ASSERT_TRUE(Until([&] { return read; }));
        StartGame(Config::GameType::Normal);
        ASSERT_TRUE(Until([&] {
            return logic.gameInProgress && AnyThingSDK::instance &&
                   world.adSdk->IsVideoReady(build_settings::kAdVideoPlacement);
        }));
    }
    // The program's first run on this machine, up to the naming screen.
    void ToNaming() {
        NetworkTime::GetInstance()->TIME_SERVER_URL = ntp.Address();
        world.ConnectOnline({data.path(), data.path(), onlinetest::FixedClock()});
        ASSERT_TRUE(world.ok()) << world.error();
        ASSERT_TRUE(world.StartUp()) << world.startupError();
        ASSERT_TRUE(Until([&] { return Shown("NewPlayerView"); }));
        Frames(40);  // the form has slid in
    }
    void TearDown() override { NetworkTime::GetInstance()->TIME_SERVER_URL = savedNtp; }
    // Frames until `done`, waiting for the backend's answers in between.
    template <class Pred>
    bool Until(Pred done, int maxFrames = 2000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int frames = 0; !done(); ++frames) {
            if (frames >= maxFrames || std::chrono::steady_clock::now() > end) return false;
            while (world.backendClient->AnswersAwaited() > 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
            Frames();
        }
        return true;
    }
    // The video the next click starts, and the frames it takes to end (a failed one leaves
    // its message, which the player closes).
    void Watch() { world.adSdk->ScriptNextVideo(ads::VideoScript::WatchToEnd()); }
    void VideoEnds() {
        Until([&] { return !world.adSdk->video().showing() && !world.account.loadingShown; });
        Frames(12);
        if (Shown("ConformView")) Click("ConformView/ButtonOk");
    }
    // The next video is ready to be shown.
    bool VideoReady() {
        return Until([&] { return world.adSdk->IsVideoReady(build_settings::kAdVideoPlacement); });
    }
    // A reward claimed without a video: its reward screen, closed by the player, and the
    // inventory reload.
    void ClaimEnds() {
        Until([&] { return !world.account.loadingShown; });
        Frames(12);
        if (Shown("GetGoodsView")) Click("GetGoodsView/ButtonOk");
        Until([&] { return !world.account.Busy(); });
        Frames();
    }
    // A connection of the maker's own to the service, once every answer under way is in.
    std::unique_ptr<backend::Service> Maker() {
        while (world.backendClient->AnswersAwaited() > 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
        std::string error;
        auto maker = backend::Service::Open(
            {data.path(), std::string(build_settings::kAssetDir) + "/backend", build_settings::kBackendTitleId,
             onlinetest::FixedClock()},
            error);
        EXPECT_TRUE(maker) << error;
        return maker;
    }
    // The player events of `name` the service stored (of one reward id for "VORNE_AD").
    int Events(const std::string& name, const std::string& adId = "") {
        auto maker = Maker();
        if (!maker) return 0;
        int n = 0;
        for (const auto& e : maker->playerEvents().List(name))
            n += adId.empty() || nlohmann::json::parse(e.Body).value("VORNE_AD_ADId", "") == adId;
        return n;
    }
    // The journey steps the service stored, oldest first.
    std::vector<std::string> JourneySteps() {
        auto maker = Maker();
        std::vector<std::string> steps;
        if (maker)
            for (const auto& e : maker->playerEvents().List("VORNE_STEP"))
                steps.push_back(nlohmann::json::parse(e.Body).value("VORNE_STEP_Step", ""));
        return steps;
    }
    onlinetest::NtpServer ntp;
    std::string savedNtp = NetworkTime::GetInstance()->TIME_SERVER_URL;
};

}  // namespace uitest
