/*
 * Checks which uikit::Context is current as contexts come and go, and which one a shown object
 * uses. A new context becomes current at once, and a window shown then stays tied to that context
 * through its root, whichever is current later. Each context animates through the tweens of the
 * scene it was given, so stepping that scene moves its windows.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Scene.h"
#include "platform/uikit/Component.h"
#include "platform/uikit/Context.h"
#include "platform/uikit/Root.h"
#include "platform/uikit/Window.h"

namespace uikittest {
namespace {

using uikit::Context;

// Takes no context, so a test creates the one it wants before calling this and the window lands on
// the current one's root.
std::shared_ptr<uikit::Window> ShownWindow() {
    auto window = std::make_shared<uikit::Window>();
    window->SetContentPane(std::make_shared<uikit::Component>());
    window->Show();
    return window;
}

TEST(UiContext, NoContextIsCurrentOnceItDiesWhateverTheOrder) {
    engine::Scene scene;
    auto a = std::make_unique<Context>(scene.tweens());
    auto b = std::make_unique<Context>(scene.tweens());
    EXPECT_EQ(Context::Current(), b.get());
    // The older context is not the current one, so its death must leave b in place.
    a.reset();
    EXPECT_EQ(Context::Current(), b.get());
    b.reset();
    EXPECT_EQ(Context::Current(), nullptr);

    // The newer one dies first: the older is made current again only when asked.
    a = std::make_unique<Context>(scene.tweens());
    b = std::make_unique<Context>(scene.tweens());
    b.reset();
    EXPECT_EQ(Context::Current(), nullptr);
    a->MakeCurrent();
    EXPECT_EQ(Context::Current(), a.get());
}

TEST(UiContext, AnObjectOnTheStageWorksInItsRootsContext) {
    engine::Scene sceneA;
    Context a(sceneA.tweens());
    const auto window = ShownWindow();
    ASSERT_TRUE(window->isShowing());
    {
        engine::Scene sceneB;
        Context b(sceneB.tweens());
        EXPECT_EQ(window->context(), &a);
        // b is current here, yet the tween must run in sceneA. Its 0.2 s step outlasts the 0.1 s
        // fade, so alpha ends at exactly 0.
        window->TweenFade(0, 0.1f);
        sceneA.Step(0.2f);
        EXPECT_EQ(window->alpha(), 0);
    }
    // None is current now, and the window's root still leads to its context.
    EXPECT_EQ(Context::Current(), nullptr);
    window->TweenFade(1, 0.1f);
    sceneA.Step(0.2f);
    EXPECT_EQ(window->alpha(), 1);
}

TEST(UiContext, ARootThatOutlivesItsContextForgetsIt) {
    engine::Scene scene;
    auto ui = std::make_unique<Context>(scene.tweens());
    const auto window = ShownWindow();
    // This reference keeps the root alive after its context is gone.
    const std::shared_ptr<uikit::Object> root = ui->root().shared_from_this();
    ui.reset();
    EXPECT_EQ(static_cast<uikit::Root&>(*root).context(), nullptr);
    EXPECT_EQ(window->context(), nullptr);
    // Without a context nothing animates, and nothing fails.
    EXPECT_FALSE(window->TweenScale({2, 2}, 0.1f).IsActive());
    window->Hide();
    window->Center();
    // The refused tween left the scale as it was, not at its target of 2.
    EXPECT_EQ(window->scale(), (uikit::Vec2{1, 1}));
}

}  // namespace
}  // namespace uikittest
