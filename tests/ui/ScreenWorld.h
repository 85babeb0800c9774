// A returning player logged in on a fresh embedded backend with the game's UI, for the
// screens that show the online data: elements are touched by path through the real touch
// dispatch, and each touch runs the frames until the backend answers are in and the windows
// have stopped moving.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/UiSnapshot.h"
#include "online/AnyThingSDK.h"
#include "online/OnlineWorld.h"
#include "platform/uikit/Object.h"
#include "platform/uikit/Root.h"
#include "ui/UIManager.h"

namespace uitest {

class ScreenWorld : public onlinetest::OnlineWorld {
protected:
    void SetUp() override {
        OnlineWorld::SetUp();
        Register();
        ASSERT_EQ(Login(), 0);
        ASSERT_TRUE(Pump([&] {
            return AnyThingSDK::instance && world->adSdk->IsVideoReady(build_settings::kAdVideoPlacement);
        }));
        Frames(12);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step();
    }
    // Until the backend has answered, then time for the windows to finish moving.
    void Idle() {
        Settle();
        Frames(12);
    }
    uikit::Object* At(const std::string& path) {
        std::string error;
        uikit::Object* o = UiSnapshot(world->ui).Find(path, error);
        EXPECT_TRUE(o) << error;
        return o;
    }
    void Touch(engine::TouchPhase phase, uikit::Vec2 at) {
        world->scene.input().Inject({0, phase, world->ui.RootToScreen(at)});
        world->Step();
    }
    // A tap at the element's centre, as a finger would (it must be reachable).
    void Click(const std::string& path) { Press(path, 0); }
    // A press held for `seconds` before the finger lifts.
    void Press(const std::string& path, float seconds) {
        uikit::Object* o = At(path);
        ASSERT_TRUE(o);
        std::string error;
        ASSERT_TRUE(UiSnapshot(world->ui).Reachable(*o, path, error)) << error;
        const uikit::Vec2 at = o->CenterInRoot();
        Touch(engine::TouchPhase::Began, at);
        Frames(static_cast<int>(seconds * 60));
        Touch(engine::TouchPhase::Ended, at);
        Idle();
    }
    std::string Text(const std::string& path) {
        auto* text = dynamic_cast<uikit::TextField*>(At(path));
        return text ? text->shownText() : "(no text)";
    }
    bool Shown(const std::string& item) { return UiSnapshot(world->ui).FindWindow(item) != nullptr; }
    // The next video the player starts: watched to its end, or closed after a second.
    void NextVideo(bool watched) {
        world->adSdk->ScriptNextVideo(watched ? ads::VideoScript::WatchToEnd() : ads::VideoScript::CloseAfter(1));
    }
    // Frames until the video flow has ended; the player closes the reward screen it shows.
    void VideoEnds() {
        const auto over = [&] {
            return !world->adSdk->video().showing() && !account().loadingShown && !account().RewardClaimPending();
        };
        ASSERT_TRUE(Pump([&] { return over() || Shown("GetGoodsView"); }));
        Frames(12);
        if (Shown("GetGoodsView")) Click("GetGoodsView/ButtonOk");
        ASSERT_TRUE(Pump(over));
        Idle();
    }
    bool PopupShown() { return world->ui.root().HasAnyPopup(); }

    // A player of the service other than the one of this machine, with a name and scores.
    void OtherPlayer(const std::string& customId, const std::string& name,
                     std::vector<backend::StatisticUpdate> scores) {
        auto maker = Maker();
        const std::string ticket = MakerLogin(*maker, customId);
        ASSERT_TRUE(maker->UpdateUserTitleDisplayName(ticket, {name}).ok());
        if (!scores.empty()) {
            ASSERT_TRUE(maker->UpdatePlayerStatistics(ticket, {scores}).ok());
        }
    }
};

}  // namespace uitest
