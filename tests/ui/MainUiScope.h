// The UI of the game for a test: a toolkit on the test's scene with the game's package
// "MainUI" loaded through UIManager::Init, and helpers that touch elements through the real
// touch dispatch.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "build_settings.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/uikit/Context.h"
#include "platform/uikit/Object.h"
#include "ui/UIManager.h"
#include "ui/UIScreenRequests.h"

namespace uitest {

// The folder holding "UIPack/MainUI".
inline std::string GameAssets() {
    return build_settings::kAssetDir;
}

class MainUiScope {
public:
    explicit MainUiScope(engine::Scene& scene, const std::string& assets = GameAssets())
        : scene_(scene), ui(scene.tweens()), resources(assets) {
        ok = MainUI::UIManager::Init(resources, nullptr, &error);
        scene.SetUiDispatch(
            [this] { ui.Dispatch(scene_.input(), engine::Time::unscaledDeltaTime); });
    }
    ~MainUiScope() {
        scene_.SetUiDispatch({});
        MainUI::UIManager::Shutdown();
    }
    MainUiScope(const MainUiScope&) = delete;
    MainUiScope& operator=(const MainUiScope&) = delete;

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) scene_.Step(1.0f / 60);
    }
    void Touch(engine::TouchPhase phase, uikit::Vec2 at) {
        scene_.input().Inject({0, phase, ui.RootToScreen(at)});
        Frames();
    }
    // A press and a release at the centre of `o`.
    void Click(const uikit::Object& o) {
        const uikit::Vec2 at = o.CenterInRoot();
        Touch(engine::TouchPhase::Began, at);
        Touch(engine::TouchPhase::Ended, at);
    }

private:
    engine::Scene& scene_;

public:
    uikit::Context ui;
    engine::Resources resources;
    // What the components under test ask of these screens.
    MainUI::UIScreenRequests screens;
    bool ok = false;
    std::string error;
};

}  // namespace uitest
