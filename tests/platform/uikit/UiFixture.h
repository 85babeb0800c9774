// A scene with the UI toolkit hooked into its frame and the test package "Demo" loaded, with
// helpers that touch the screen at points of the root (package units).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/uikit/Component.h"
#include "platform/uikit/Context.h"
#include "platform/uikit/Root.h"
#include "platform/uikit/Window.h"

namespace uikittest {

using uikit::Vec2;

// SANDWELL_TEST_DATA has to be a string literal defined by the build, since it is joined to
// "/uikit" at compile time.
inline std::string TestDataRoot() {
    return SANDWELL_TEST_DATA "/uikit";
}

// Base of the UI tests. GoogleTest builds a new object for each test, so scene, context and
// package start fresh. A derived fixture that overrides SetUp must call this one first, as `demo`
// and the input dispatch are set there.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        demo = ui.AddPackage(resources, "Demo", &error);
        ASSERT_TRUE(demo) << error;
        // Hooks the UI into the scene's frame: injected touches reach the elements only when the
        // scene steps.
        scene.SetUiDispatch([this] { ui.Dispatch(scene.input(), engine::Time::unscaledDeltaTime); });
    }

    template <class T = uikit::Component>
    std::shared_ptr<T> Make(const std::string& item) {
        auto made = std::dynamic_pointer_cast<T>(ui.CreateObject("ui://Demo/" + item));
        // Reports a missing item or a wrong type but does not end the test, so the caller can
        // receive null.
        EXPECT_TRUE(made) << item;
        return made;
    }
    // A full-screen window with `item` as its content, shown.
    std::shared_ptr<uikit::Window> ShowWindow(const std::string& item, bool modal = false) {
        auto window = std::make_shared<uikit::Window>();
        window->SetContentPane(Make(item));
        window->modal = modal;
        window->Show();
        return window;
    }

    void Frame(float dt = 1.0f / 60) { scene.Step(dt); }
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    // Converts the point from root units to screen units, queues the touch and runs one frame, so
    // its effects are visible on return. A press, ten moves and a release thus also advance time
    // by 12 frames.
    void Touch(engine::TouchPhase phase, Vec2 at, int finger = 0) {
        scene.input().Inject({finger, phase, ui.RootToScreen(at)});
        Frame();
    }
    void Press(Vec2 at, int finger = 0) { Touch(engine::TouchPhase::Began, at, finger); }
    void MoveTo(Vec2 at, int finger = 0) { Touch(engine::TouchPhase::Moved, at, finger); }
    void Release(Vec2 at, int finger = 0) { Touch(engine::TouchPhase::Ended, at, finger); }
    void Tap(Vec2 at) {
        Press(at);
        Release(at);
    }
    void Tap(const uikit::Object& o) { Tap(o.CenterInRoot()); }

    engine::Scene scene;
    // Must stay below `scene`: members are initialised in the order of declaration, and this one
    // takes the scene's tweens.
    uikit::Context ui{scene.tweens()};
    engine::Resources resources{TestDataRoot()};
    const uikit::Package* demo = nullptr;
};

}  // namespace uikittest
