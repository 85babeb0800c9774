#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/Graph.h"
#include "platform/uikit/Loader.h"
#include "platform/uikit/TextField.h"
#include "platform/uikit/Transition.h"
#include "platform/uikit/UiFixture.h"

namespace uikittest {
namespace {

TEST_F(UiTest, APageSwitchIsAllItTakesToChangeTheLook) {
    auto screen = Make("Screen");
    uikit::Controller* state = screen->GetController("state");
    auto* title = screen->GetChild<uikit::TextField>("Title");
    auto* tips = screen->GetChild("Tips");
    auto* icon = screen->GetChild<uikit::Loader>("Icon");
    int changes = 0;
    state->onChanged.Add([&] { ++changes; });
    EXPECT_EQ(state->selectedIndex(), 0);
    EXPECT_FALSE(tips->shown());
    EXPECT_TRUE(tips->visible());  // hidden by the page, not by code
    state->SetSelectedPage("alert");
    EXPECT_EQ(state->selectedIndex(), 1);
    EXPECT_EQ(state->selectedPage(), "alert");
    EXPECT_TRUE(tips->shown());
    EXPECT_EQ(title->text(), "警告");
    EXPECT_EQ(title->color(), (uikit::Color{1, 0, 0, 1}));
    EXPECT_EQ(title->style().strokeColor, (uikit::Color{0, 1, 0, 1}));
    EXPECT_EQ(title->position(), (Vec2{100, 150}));
    EXPECT_EQ(icon->url(), "ui://Demo/frame");
    // Back on a page that names nothing: every element shows its own value again.
    state->SetSelectedIndex(0);
    EXPECT_FALSE(tips->shown());
    EXPECT_EQ(title->text(), "标题Title");
    EXPECT_EQ(title->position(), (Vec2{100, 100}));
    EXPECT_EQ(title->style().strokeColor, (uikit::Color{0, 0, 0, 1}));
    EXPECT_EQ(icon->url(), "ui://Demo/dot");
    EXPECT_EQ(changes, 2);
    // The same page again is no change; a page that does not exist is refused.
    state->SetSelectedIndex(0);
    engine::Log::Capture capture;
    state->SetSelectedIndex(5);
    state->SetSelectedPage("nope");
    EXPECT_EQ(state->selectedIndex(), 0);
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(capture.Contains("UI: controller \"state\" has no page 5"));
}

TEST_F(UiTest, AButtonsStateControllerFollowsThePress) {
    auto button = Make<uikit::Component>("Btn");
    uikit::Controller* state = button->GetController("button");
    auto* bg = button->GetChild<uikit::Graph>("bg");
    const uikit::Color up = bg->fillColor;
    auto window = std::make_shared<uikit::Window>();
    window->SetContentPane(button);
    window->Show();
    Press(button->CenterInRoot());
    EXPECT_EQ(state->selectedPage(), "down");
    EXPECT_NE(bg->fillColor, up);
    Release(button->CenterInRoot());
    EXPECT_EQ(state->selectedPage(), "up");
    EXPECT_EQ(bg->fillColor, up);
}

TEST_F(UiTest, ATransitionPlaysItsKeyframesAndThenItsCompletion) {
    auto screen = Make("Screen");
    auto* title = screen->GetChild("Title");
    auto* tips = screen->GetChild("Tips");
    tips->SetVisible(false);
    uikit::Transition* t0 = screen->GetTransition("t0");
    int done = 0;
    t0->Play([&] { ++done; });
    EXPECT_TRUE(t0->playing());
    Frames(16);  // a quarter of a second and a frame (tweens start the frame after)
    EXPECT_NEAR(title->y(), 0, 8);  // linear from -100 to 100 over 0.5 s
    EXPECT_NEAR(title->alpha(), 1, 0.01);
    EXPECT_FALSE(tips->visible());
    Frames(4);
    EXPECT_TRUE(tips->visible());  // set at 0.3 s
    Frames(20);
    EXPECT_EQ(title->position(), (Vec2{100, 100}));
    EXPECT_FALSE(t0->playing());
    EXPECT_EQ(done, 1);
    // Stopped half way: the items jump to their ends; the completion runs only if asked.
    t0->Play([&] { ++done; });
    Frames(5);
    t0->Stop();
    EXPECT_EQ(title->position(), (Vec2{100, 100}));
    EXPECT_EQ(done, 1);
    Frames(40);
    EXPECT_EQ(done, 1);
    t0->Play([&] { ++done; });
    t0->Stop(false, true);
    EXPECT_EQ(done, 2);
}

TEST_F(UiTest, AComponentDestroyedWhileItsTransitionPlaysLeavesNoTweenBehind) {
    auto screen = Make("Screen");
    int done = 0;
    screen->GetTransition("t0")->Play([&] { ++done; });
    Frames(5);
    screen.reset();
    Frames(40);  // the tweens went with the transition
    EXPECT_EQ(done, 0);
}

TEST_F(UiTest, AnAutoPlayTransitionLoopsWhileShownAndStopsWhenGone) {
    ui.settings().globalModalWaiting = "ui://Demo/Loading";
    ui.root().ShowModalWait();
    auto* pane = static_cast<uikit::Component*>(ui.root().modalWaitPane());
    uikit::Transition* t1 = pane->GetTransition("t1");
    EXPECT_TRUE(t1->playing());
    Frames(90);  // past the first second: it plays again
    EXPECT_TRUE(t1->playing());
    EXPECT_GT(pane->GetChild("spin")->rotation(), 150);
    ui.root().CloseModalWait();
    EXPECT_FALSE(t1->playing());
}

}  // namespace
}  // namespace uikittest
