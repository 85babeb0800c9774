/*
 * Checks the life of windows: the order of their hooks, stacking, the top modal window, closing
 * all at once, centring and scaling. RecordingWindow appends each hook to a log shared by the
 * windows of a test, so whole sequences can be compared, even across windows. Its animation
 * overrides carry the duty of finishing the job: a show ends by calling OnShown and a hide by
 * calling HideImmediately, either at once or when a tween completes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/uikit/UiFixture.h"

namespace uikittest {
namespace {

// A window that writes down its hooks; its animations take `animationFrames` frames.
class RecordingWindow : public uikit::Window {
public:
    // Keeps a reference to the log, not a copy, so that several windows write into one sequence.
    RecordingWindow(std::vector<std::string>& log, std::string name) : log_(log), name_(name) {}
    // With 0 the show or hide finishes inside the call itself, and the tests need no frames.
    float animationFrames = 0;

protected:
    void OnInit() override { log_.push_back(name_ + ".init"); }
    void OnShown() override { log_.push_back(name_ + ".shown"); }
    void OnHide() override {
        // The suffix appears if the hook runs while the window is still on stage; a plain ".hide"
        // in an expected log therefore proves that it had left first.
        log_.push_back(name_ + (onStage() ? ".hide(still on screen)" : ".hide"));
    }
    void DoShowAnimation() override {
        log_.push_back(name_ + ".showAnimation");
        if (animationFrames == 0) return OnShown();
        // Frames become seconds at the fixture's 60 frames a second: 6 frames are a tween of 0.1
        // s.
        TweenFade(1, animationFrames / 60.0f).OnComplete([this] { OnShown(); });
    }
    void DoHideAnimation() override {
        log_.push_back(name_ + ".hideAnimation");
        // Leads on to OnHide, which is why the log shows ".hideAnimation" before ".hide".
        if (animationFrames == 0) return HideImmediately();
        TweenFade(0, animationFrames / 60.0f).OnComplete([this] { HideImmediately(); });
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

using Log = std::vector<std::string>;

class WindowTest : public UiTest {
protected:
    std::shared_ptr<RecordingWindow> Window(const std::string& name, const std::string& item = "Dialog") {
        auto w = std::make_shared<RecordingWindow>(log, name);
        w->SetContentPane(Make(item));
        return w;
    }
    Log log;
};

TEST_F(WindowTest, OnInitRunsOnlyAtTheFirstShowAndEveryShowAnimates) {
    auto a = Window("a");
    a->Show();
    EXPECT_TRUE(a->isShowing());
    a->Hide();
    EXPECT_FALSE(a->isShowing());
    a->Show();
    a->Show();  // shown while shown: the animation and OnShown again
    EXPECT_EQ(log, (Log{"a.init", "a.showAnimation", "a.shown", "a.hideAnimation", "a.hide",
                        "a.showAnimation", "a.shown", "a.showAnimation", "a.shown"}));
    // The repeated Show must not enter the window a second time.
    EXPECT_EQ(ui.root().windows().size(), 1u);
}

TEST_F(WindowTest, AnimatedShowAndHideEndWithTheirHooks) {
    auto a = Window("a");
    a->animationFrames = 6;
    a->Show();
    EXPECT_EQ(log, (Log{"a.init", "a.showAnimation"}));
    // Two frames more than the fade of 6 needs, so rounding in the summed frame times does not
    // matter.
    Frames(8);
    EXPECT_EQ(log.back(), "a.shown");
    a->Hide();
    // Stops 2 frames into a fade of 6, where the hide has begun but not finished.
    Frames(2);
    EXPECT_TRUE(a->isShowing());  // still leaving
    EXPECT_EQ(log.back(), "a.hideAnimation");
    Frames(8);
    EXPECT_FALSE(a->isShowing());
    EXPECT_EQ(log.back(), "a.hide");  // OnHide once it has left the screen
}

TEST_F(WindowTest, CloseAllWindowsRemovesAllAtOnceAndCallsEachOnHide) {
    auto a = Window("a"), b = Window("b"), c = Window("c");
    for (auto* w : {a.get(), b.get(), c.get()}) {
        w->animationFrames = 30;
        w->Show();
    }
    // Lets all three fades of 30 frames finish, so that the cleared log afterwards holds nothing
    // but the effects of closing.
    Frames(40);
    log.clear();
    ui.root().CloseAllWindows();
    EXPECT_TRUE(ui.root().windows().empty());
    // With fades of 30 frames set and no frame run since the call, these entries can be here only
    // because closing skips the animation.
    EXPECT_EQ(log, (Log{"a.hide", "b.hide", "c.hide"}));  // no animation, each off the screen
}

TEST_F(WindowTest, APushedWindowGoesOnTopAndTheModalLayerUnderTheTopModalOne) {
    auto a = Window("a"), b = Window("b"), c = Window("c");
    a->modal = true;
    a->Show();
    b->modal = true;
    b->Show();
    c->Show();
    // The list runs from bottom to top, in the order shown.
    EXPECT_EQ(ui.root().windows(), (std::vector<uikit::Window*>{a.get(), b.get(), c.get()}));
    EXPECT_EQ(ui.root().TopModalWindow(), b.get());
    b->Hide();
    // The window c is above a but is not modal, so it is passed over.
    EXPECT_EQ(ui.root().TopModalWindow(), a.get());
    a->Show();  // shown again: back on top
    EXPECT_EQ(ui.root().windows().back(), a.get());
}

TEST_F(WindowTest, CentredWindowsStayCentredWhenTheScreenChanges) {
    auto a = Window("a");
    a->Center(true);
    a->Show();
    // Half of what is left over on each axis: (1080 - 800) / 2 is 140 and (2340 - 600) / 2 is 870.
    EXPECT_EQ(a->position(), (Vec2{140, 870}));  // the 800 x 600 dialog on 1080 x 2340
    ui.SetScreenSize(540, 1300);                // a taller phone: the root grows
    // A width of 540 pixels still shows 1080 units, so a pixel is 2 units and 1300 pixels are
    // 2600. The dialog then sits at (2600 - 600) / 2, which is 1000.
    EXPECT_FLOAT_EQ(ui.rootSize().y, 2600);
    EXPECT_EQ(a->position(), (Vec2{140, 1000}));
    auto full = Window("full", "Screen");
    full->Show();
    full->MakeFullScreen();
    EXPECT_EQ(full->size(), ui.rootSize());
    EXPECT_EQ(full->contentPane()->size(), ui.rootSize());
}

TEST_F(WindowTest, AWindowAnimationScalesAboutItsCentre) {
    auto a = Window("a");
    a->Center();
    a->Show();
    // Both are read before the pivot changes, to be compared with the values afterwards.
    const Vec2 centre = a->CenterInRoot(), corner = a->position();
    a->SetPivot(0.5f, 0.5f);  // the position does not move
    EXPECT_EQ(a->position(), corner);
    a->SetScale(0.5f, 0.5f);
    EXPECT_EQ(a->CenterInRoot(), centre);
    // The bounds include the scale: 800 times 0.5.
    EXPECT_FLOAT_EQ(a->BoundsInRoot().w, 400);
}

}  // namespace
}  // namespace uikittest
