/*
 * Drives a Scene by hand, one Step per frame, and checks the order in which callbacks arrive.
 * Recorder components, routines and small lambdas append names to one shared list, which is
 * compared with the expected sequence. Add calls Awake at once, while Start and the updates come
 * from Step. The list is declared before the scene, because components still write to it while the
 * scene is destroyed. The time tests read the Time values after steps of known length instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/MainThread.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace engine {
namespace {

using Events = std::vector<std::string>;

// Writes every callback it receives to a shared list.
class Recorder : public Component {
public:
    Recorder(Events* events, std::string name) : events_(events), name_(std::move(name)) {}
    ~Recorder() override { Note("destroyed"); }

    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }

    // Runs after the Update note is written, so whatever it triggers appears behind that note. May
    // be left empty.
    std::function<void()> onUpdate;

private:
    void Note(const std::string& what) { events_->push_back(name_ + "." + what); }
    // Not owned; must outlive the component, whose destructor still writes to it.
    Events* events_;
    std::string name_;
};

// Never finishes by itself. It waits before its first note, so starting it adds nothing to the
// list.
Routine EveryFrame(Events* events, bool endOfFrame) {
    for (;;) {
        if (endOfFrame)
            co_await EndOfFrame();
        else
            co_await NextFrame();
        events->push_back(endOfFrame ? "end-of-frame routine" : "timed routine");
    }
}

TEST(SceneFrame, RunsItsStepsInTheFixedOrder) {
    Events events;
    Scene scene;
    scene.Add<Recorder>(&events, "c");
    scene.routines().Start(EveryFrame(&events, false));
    scene.routines().Start(EveryFrame(&events, true));
    // Ten seconds long, so it is still running in both frames and reports once in each.
    scene.tweens().To([&](float) { events.push_back("tween"); }, 0.0f, 1.0f, 10.0f);
    scene.SetUiDispatch([&] { events.push_back("ui dispatch"); });
    scene.SetRenderer([&] { events.push_back("render"); });
    MainThread::Post([&] { events.push_back("main-thread work"); });

    // A first frame of 1/60 s is too short for a FixedUpdate; the second brings the total to about
    // 0.033 s, which is enough for one.
    scene.Step(1.0f / 60);
    EXPECT_EQ(events,
              (Events{"c.Awake", "main-thread work", "c.Start", "c.Update", "timed routine",
                      "tween", "c.LateUpdate", "ui dispatch", "render", "end-of-frame routine"}));
    events.clear();
    scene.Step(1.0f / 60);  // the fixed accumulator now holds one step
    EXPECT_EQ(events, (Events{"c.FixedUpdate", "c.Update", "timed routine", "tween", "c.LateUpdate",
                              "ui dispatch", "render", "end-of-frame routine"}));
}

TEST(SceneFrame, ComponentsStartBeforeTheirFirstUpdateAndOnlyWhenEnabled) {
    Events events;
    Scene scene;
    Recorder& a = scene.Add<Recorder>(&events, "a");
    Recorder& off = scene.Add<Recorder>(&events, "off");
    off.enabled = false;
    bool added = false;
    a.onUpdate = [&] {
        if (!added) scene.Add<Recorder>(&events, "late");
        added = true;
    };
    scene.Step(0.01f);
    // A disabled component still gets Awake but not Start. The one added during Update gets Awake
    // at once and nothing more in this frame, not even LateUpdate.
    EXPECT_EQ(events, (Events{"a.Awake", "off.Awake", "a.Start", "a.Update", "late.Awake",
                              "a.LateUpdate"}));
    events.clear();
    off.enabled = true;
    scene.Step(0.005f);
    // Both pending Starts come before the first Update, and within each phase the order is that of
    // creation. The two frames total 0.015 s, too little for a FixedUpdate.
    EXPECT_EQ(events, (Events{"off.Start", "late.Start", "a.Update", "off.Update", "late.Update",
                              "a.LateUpdate", "off.LateUpdate", "late.LateUpdate"}));
}

TEST(SceneFrame, TimeAdvancesScaledAndUnscaled) {
    Scene scene;
    Time::timeScale = 0.5f;
    scene.Step(0.25f);
    scene.Step(0.25f);
    // Needs a new scene to start Time over when earlier tests ran in the same process.
    EXPECT_EQ(Time::frameCount, 2);
    // 0.25 s scaled by 0.5 gives 0.125 s a frame, so two frames add 0.25 s of game time and 0.5 s
    // of real time.
    EXPECT_EQ(Time::deltaTime, 0.125f);
    EXPECT_EQ(Time::unscaledDeltaTime, 0.25f);
    EXPECT_DOUBLE_EQ(Time::time, 0.25);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup, 0.5);
}

// Given a clock, real time is the clock's, whatever the frames stepped: it runs on between
// frames and through a stall, never goes back, and goes on from where it was when the clock
// came.
TEST(SceneFrame, RealTimeFollowsItsClock) {
    Scene scene;
    scene.Step(0.5f);
    double clock = 100;
    // Real time stands at 0.5 and the clock at 100, so from here on it is 0.5 plus the clock's
    // advance since 100.
    scene.SetRealtimeClock([&] { return clock; });
    clock += 600;  // ten minutes without a frame
    EXPECT_DOUBLE_EQ(scene.RealtimeNow(), 600.5);
    scene.Step(0.25f);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup, 600.5);
    EXPECT_DOUBLE_EQ(Time::time, 0.75);  // game time is the frames' own
    // The clock now reads 699, which would give 599.5; real time holds at 600.5 instead.
    clock -= 1;
    scene.Step(0.25f);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup, 600.5);
    // Without a clock, real time grows by the frame lengths again: 600.5 plus 0.25.
    scene.SetRealtimeClock({});
    scene.Step(0.25f);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup, 600.75);
}

TEST(SceneFrame, EndOfSceneCallsOnDestroyInReverseBeforeAnyComponentDies) {
    Events events;
    {
        Scene scene;
        scene.Add<Recorder>(&events, "a");
        scene.Add<Recorder>(&events, "b");
        // Drops the two Awake notes, so the list holds only what the end of the scene writes.
        events.clear();
    }
    ASSERT_EQ(events.size(), 4u);
    // The other two entries are the destructor notes; their order among themselves is left open.
    EXPECT_EQ(Events(events.begin(), events.begin() + 2), (Events{"b.OnDestroy", "a.OnDestroy"}));
}

TEST(SceneFrame, FixedUpdateNeverRunsBeforeStart) {
    Events events;
    Scene scene;
    scene.Add<Recorder>(&events, "c");
    scene.Step(0.02f);
    ASSERT_GE(events.size(), 3u);
    // Entry 0 is the Awake from Add, so a FixedUpdate running too early would take Start's place
    // here.
    EXPECT_EQ(events[1], "c.Start");
}

}  // namespace
}  // namespace engine
