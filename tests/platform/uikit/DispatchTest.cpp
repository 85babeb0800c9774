#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/uikit/Button.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/DragAgent.h"
#include "platform/uikit/Group.h"
#include "platform/uikit/Loader.h"
#include "platform/uikit/LongPressGesture.h"
#include "platform/uikit/UiFixture.h"

namespace uikittest {
namespace {

// The Screen item shown full screen, with a record of the events its parts hear.
class DispatchTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = ShowWindow("Screen");
        screen = window->contentPane();
        ok = screen->GetChild<uikit::Button>("ButtonOk");
        cancel = screen->GetChild<uikit::Button>("ButtonCancel");
        Log(screen, "screen");
        Log(ok, "ok");
    }
    void Log(uikit::Object* o, std::string who) {
        o->onTouchBegin.Add([this, who](uikit::EventContext& c) {
            events.push_back(who + ".begin@" + c.initiator->name());
        });
        o->onTouchEnd.Add([this, who](uikit::EventContext&) { events.push_back(who + ".end"); });
        o->onClick.Add([this, who](uikit::EventContext&) { events.push_back(who + ".click"); });
        o->onTouchMove.Add([this, who](uikit::EventContext&) { events.push_back(who + ".move"); });
    }
    std::shared_ptr<uikit::Window> window;
    uikit::Component* screen = nullptr;
    uikit::Button* ok = nullptr;
    uikit::Button* cancel = nullptr;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(DispatchTest, ATapBubblesFromTheHitObjectAndClicks) {
    Tap(*ok);
    // The hit object is the button's title text; the button and the screen hear it bubble.
    EXPECT_EQ(events, (Events{"ok.begin@title", "screen.begin@title", "ok.end", "screen.end",
                              "ok.click", "screen.click"}));
}

TEST_F(DispatchTest, StoppingTheBubbleKeepsTheEventFromParents) {
    ok->onTouchBegin.Add([](uikit::EventContext& c) { c.StopPropagation(); });
    ok->onClick.Add([](uikit::EventContext& c) { c.StopPropagation(); });
    Tap(*ok);
    EXPECT_EQ(events, (Events{"ok.begin@title", "ok.end", "screen.end", "ok.click"}));
}

TEST_F(DispatchTest, NoClickWhenTheFingerLiftsElsewhereButTheEndStillComes) {
    Press(ok->CenterInRoot());
    EXPECT_TRUE(ok->pressed());
    Release({540, 2300});
    EXPECT_FALSE(ok->pressed());
    EXPECT_EQ(events, (Events{"ok.begin@title", "screen.begin@title", "ok.end", "screen.end"}));
}

TEST_F(DispatchTest, ACapturedTouchSendsItsMovesToTheCapturer) {
    screen->onTouchBegin.Add([](uikit::EventContext& c) { c.CaptureTouch(); });
    Press(ok->CenterInRoot());
    MoveTo({10, 10});
    MoveTo({20, 2330});
    EXPECT_EQ(ui.ObjectUnderFinger(0)->name(), "Bg");
    Release({20, 2330});
    EXPECT_EQ(events, (Events{"ok.begin@title", "screen.begin@title", "screen.move", "screen.move",
                              "ok.end", "screen.end"}));
}

TEST_F(DispatchTest, HiddenUntouchableAndDisabledObjectsAreNotHit) {
    const Vec2 at = ok->CenterInRoot();
    ok->SetVisible(false);
    EXPECT_EQ(ui.root().HitTest(at)->name(), "Bg");
    ok->SetVisible(true);
    ok->SetTouchable(false);
    EXPECT_EQ(ui.root().HitTest(at)->name(), "Bg");
    ok->SetEnabled(true);
    EXPECT_TRUE(ok->IsAncestorOf(ui.root().HitTest(at)));
    ok->SetEnabled(false);
    EXPECT_TRUE(ok->grayed());
    Tap(*ok);
    EXPECT_EQ(events, (Events{"screen.begin@Bg", "screen.end", "screen.click"}));
    // A controller page that hides an element hides it from touches too.
    EXPECT_EQ(ui.root().HitTest({400, 780})->name(), "Bg");
    screen->GetController("state")->SetSelectedPage("alert");
    EXPECT_EQ(ui.root().HitTest({400, 780})->name(), "TipsBg");
}

TEST_F(DispatchTest, AButtonClickPlaysTheButtonSoundAtItsVolumeScale) {
    std::vector<std::pair<std::string, float>> played;
    ui.settings().buttonSound = "click";
    ui.settings().buttonSoundVolumeScale = 0.4f;
    ui.settings().playSound = [&](const std::string& s, float v) { played.push_back({s, v}); };
    Tap(*ok);
    cancel->sound = "none";
    Tap(*cancel);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].first, "click");
    EXPECT_FLOAT_EQ(played[0].second, 0.4f);
}

TEST_F(DispatchTest, ALongPressFiresOnceAfterItsTriggerTime) {
    int actions = 0, clicks = 0;
    ok->longPress().trigger = 0.3f;
    ok->longPress().onAction.Add([&] { ++actions; });
    ok->onClick.Add([&] { ++clicks; });
    Press(ok->CenterInRoot());
    Frames(15);  // 0.27 s
    EXPECT_EQ(actions, 0);
    Frames(10);
    EXPECT_EQ(actions, 1);
    Frames(60);
    EXPECT_EQ(actions, 1);
    Release(ok->CenterInRoot());
    EXPECT_EQ(clicks, 1);  // the click handler tells a long press apart itself
    // Moving away before the trigger cancels it; a gesture may also cancel the click.
    ok->longPress().cancelClick = true;
    Press(ok->CenterInRoot());
    Frames(25);
    Release(ok->CenterInRoot());
    EXPECT_EQ(actions, 2);
    EXPECT_EQ(clicks, 1);
    Press(ok->CenterInRoot());
    MoveTo({ok->CenterInRoot().x + 80, ok->CenterInRoot().y});
    Frames(30);
    Release(ok->CenterInRoot());
    EXPECT_EQ(actions, 2);
    // A trigger of 0 fires in the frame the touch begins.
    ok->longPress().trigger = 0;
    Press(ok->CenterInRoot());
    EXPECT_EQ(actions, 3);
    Release(ok->CenterInRoot());
}

TEST_F(DispatchTest, TheDragAgentFollowsTheFingerAndDropsItsData) {
    ok->draggable = true;
    ok->onDragStart.Add([this](uikit::EventContext& c) {
        c.PreventDefault();  // the button stays; its icon travels
        ui.dragAgent().StartDrag(ok, "ui://Demo/dot", std::string("bomb"), c.fingerId);
    });
    std::string dropped;
    cancel->onDrop.Add([&](uikit::EventContext& c) { dropped = std::any_cast<std::string>(*c.data); });
    const Vec2 start = ok->CenterInRoot(), target = cancel->CenterInRoot();
    const Vec2 home = ok->position();
    Press(start);
    MoveTo({start.x + 5, start.y});
    EXPECT_FALSE(ui.dragAgent().dragging());  // within the sensitivity
    MoveTo({start.x + 100, start.y + 50});
    ASSERT_TRUE(ui.dragAgent().dragging());
    EXPECT_EQ(ui.dragAgent().agent().CenterInRoot(), (Vec2{start.x + 100, start.y + 50}));
    MoveTo(target);
    EXPECT_EQ(ui.dragAgent().agent().CenterInRoot(), target);
    // The agent is never under the finger: what is under it is the drop target.
    EXPECT_TRUE(cancel->IsAncestorOf(ui.ObjectUnderFinger(0)));
    Release(target);
    EXPECT_FALSE(ui.dragAgent().dragging());
    EXPECT_EQ(dropped, "bomb");
    EXPECT_EQ(ok->position(), home);
    // A drag takes the touch over: no click; the end still reaches the button.
    EXPECT_EQ(std::count(events.begin(), events.end(), "ok.click"), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "ok.end"), 1);
}

TEST_F(DispatchTest, WithoutPreventDefaultTheObjectItselfIsDragged) {
    ok->draggable = true;
    const Vec2 home = ok->position(), start = ok->CenterInRoot();
    Press(start);
    MoveTo({start.x + 40, start.y + 200});
    Release({start.x + 40, start.y + 200});
    EXPECT_EQ(ok->position(), (Vec2{home.x + 40, home.y + 200}));
}

TEST_F(DispatchTest, AModalWindowBlocksEverythingBelowIt) {
    auto dialog = ShowWindow("Dialog", true);
    dialog->Center();
    EXPECT_EQ(ui.root().TopModalWindow(), dialog.get());
    Tap(*ok);  // under the modal layer
    EXPECT_TRUE(events.empty());
    auto* close = dialog->contentPane()->GetChild<uikit::Button>("ButtonClose");
    int closes = 0;
    close->onClick.Add([&] { ++closes; });
    Tap(*close);
    EXPECT_EQ(closes, 1);
    dialog->modal = false;
    Tap(*ok);
    EXPECT_FALSE(events.empty());
}

TEST_F(DispatchTest, AWindowWithSeeThroughContentLetsTouchesOnItsEmptyAreaThrough) {
    // A full-screen guide over the screen: only its button takes touches, and a touch that
    // reaches the screen leaves it below the guide.
    ui.settings().bringWindowToFrontOnClick = false;
    Log(cancel, "cancel");
    auto pane = Make("Dialog");
    pane->opaque = false;
    pane->GetChild("bg")->SetTouchable(false);
    auto guide = std::make_shared<uikit::Window>();
    guide->SetContentPane(pane);
    guide->Show();
    guide->MakeFullScreen();
    Tap(*cancel);
    EXPECT_EQ(std::count(events.begin(), events.end(), "cancel.click"), 1);
    int closes = 0;
    pane->GetChild("ButtonClose")->onClick.Add([&] { ++closes; });
    Tap(*pane->GetChild("ButtonClose"));
    EXPECT_EQ(closes, 1);
    // Opaque content, or a modal window, takes the touch itself.
    events.clear();
    pane->opaque = true;
    Tap(*cancel);
    pane->opaque = false;
    guide->modal = true;
    Tap(*cancel);
    EXPECT_TRUE(events.empty());
}

TEST_F(DispatchTest, APopupClosesOnATouchOutsideIt) {
    auto tips = Make("Tips");
    ui.root().ShowPopup(tips, ok, uikit::PopupDirection::Up);
    // Above the button, centred on it.
    EXPECT_FLOAT_EQ(tips->y() + tips->height(), ok->BoundsInRoot().y);
    EXPECT_FLOAT_EQ(tips->CenterInRoot().x, ok->CenterInRoot().x);
    Tap(tips->CenterInRoot());
    EXPECT_TRUE(ui.root().HasAnyPopup());
    Tap(*cancel);  // outside: it closes, and the touch goes on to what it hit
    EXPECT_FALSE(ui.root().HasAnyPopup());
    EXPECT_FALSE(tips->onStage());
    EXPECT_EQ(std::count(events.begin(), events.end(), "screen.click"), 1);
    // Too close to the top for "above": Auto puts it below.
    ui.root().ShowPopup(tips, screen->GetChild("Title"));
    EXPECT_GE(tips->y(), screen->GetChild("Title")->BoundsInRoot().y);
}

TEST_F(DispatchTest, TheModalWaitBlocksInputUntilClosedOnce) {
    ui.settings().globalModalWaiting = "ui://Demo/Loading";
    ui.root().ShowModalWait();
    ui.root().ShowModalWait();
    ASSERT_TRUE(ui.root().modalWaitPane());
    EXPECT_TRUE(ui.root().modalWaitPane()->onStage());
    Tap(*ok);
    EXPECT_TRUE(events.empty());
    ui.root().CloseModalWait();  // one close ends any number of shows
    EXPECT_FALSE(ui.root().modalWaitShown());
    Tap(*ok);
    EXPECT_FALSE(events.empty());
}

TEST_F(DispatchTest, TouchingAWindowBringsItToTheFrontUnlessTurnedOff) {
    auto dialog = ShowWindow("Dialog");
    dialog->SetPosition(0, 0);
    ui.settings().bringWindowToFrontOnClick = false;
    Tap({540, 2300});  // on the screen, outside the dialog
    EXPECT_EQ(ui.root().windows().back(), dialog.get());
    ui.settings().bringWindowToFrontOnClick = true;
    Tap({540, 2300});
    EXPECT_EQ(ui.root().windows().back(), window.get());
}

}  // namespace
}  // namespace uikittest
