/*
 * Tests coroutine routines that a scene's runner starts, resumes at fixed points of a frame, and
 * stops. A routine runs inside Start up to its first wait, and after that each Scene::Step resumes
 * it when its wait is over. The routines report through pointers to counters and event lists,
 * which therefore have to outlive the coroutine frames. Local objects inside the routines show
 * when a frame is freed, since their destructors run at that moment.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace engine {
namespace {

using Events = std::vector<std::string>;

// Counts down a shared number when the routine's frame is freed.
struct FrameGuard {
    int* alive;
    explicit FrameGuard(int* a) : alive(a) { ++*alive; }
    ~FrameGuard() { --*alive; }
    // A copy would lower the count a second time without having raised it.
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;
};

// Never returns, so its guard goes away only when the runner destroys the suspended frame. It
// counts before it waits, hence Start alone already gives one tick.
Routine Ticker(int* ticks, int* alive) {
    FrameGuard guard(alive);
    for (;;) {
        ++*ticks;
        co_await NextFrame();
    }
}

Routine WaitThenNote(Events* events, float seconds) {
    events->push_back("begin");
    co_await WaitForSeconds{seconds};
    events->push_back("frame " + std::to_string(Time::frameCount));
}

Routine EndOfFrameOnce(Events* events) {
    co_await EndOfFrame();
    events->push_back("end of frame " + std::to_string(Time::frameCount));
}

class RoutineTest : public testing::Test {
protected:
    // Declared before the scene: routine frames still alive at the end write to them.
    Events events;
    int ticks = 0, alive = 0;
    Scene scene;
    // Refers into the scene, so it has to be declared after it.
    RoutineRunner& routines = scene.routines();
};

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnce) {
    routines.Start(WaitThenNote(&events, 1));
    EXPECT_EQ(events, (Events{"begin"}));
}

// Runs a piece of game code in its first Update.
class FirstUpdate : public Component {
public:
    explicit FirstUpdate(std::function<void()> work) : work_(std::move(work)) {}
    void Update() override {
        // Empties the member before calling the work, so the work runs once only, even if it leads
        // back into Update.
        if (work_) std::exchange(work_, nullptr)();
    }

private:
    std::function<void()> work_;
};

// The routine starts in the Update of frame 1, and that frame's time does not count. At scale 1
// each later frame adds 0.25 s, so 0.5 s is reached in frame 3; at scale 2 one frame adds 0.5 s
// and frame 2 is enough; at scale 0.5 it takes four frames, up to frame 5. A wait of zero still
// lasts until frame 2.
TEST_F(RoutineTest, SecondsAreScaledAndNeverEndInTheFrameTheyBegan) {
    struct Case {
        float timeScale, seconds;
        int resumesInFrame;
    };
    for (const Case c : {Case{1, 0.5f, 3}, Case{2, 0.5f, 2}, Case{1, 0, 2}, Case{0.5f, 0.5f, 5}}) {
        // The expected frame numbers count from 1 in every case, so they rely on Time::frameCount
        // starting over with each new scene.
        Scene s;
        Time::timeScale = c.timeScale;
        Events log;
        s.Add<FirstUpdate>([&] { s.routines().Start(WaitThenNote(&log, c.seconds)); });
        for (int i = 0; i < 6; ++i) s.Step(0.25f);
        EXPECT_EQ(log, (Events{"begin", "frame " + std::to_string(c.resumesInFrame)}))
            << "scale " << c.timeScale << ", " << c.seconds << " s";
    }
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    routines.Start(Ticker(&ticks, &alive));
    for (int i = 0; i < 3; ++i) scene.Step(0.01f);
    // One tick inside Start and one for each of the three steps.
    EXPECT_EQ(ticks, 4);
}

TEST_F(RoutineTest, EndOfFrameResumesAtTheEndOfTheSameFrame) {
    scene.Add<FirstUpdate>([&] { routines.Start(EndOfFrameOnce(&events)); });
    scene.SetRenderer([&] { events.push_back("render"); });
    scene.Step(0.01f);
    scene.Step(0.01f);
    // The routine starts during the Update of frame 1 and resumes after that frame's render. The
    // second step renders only, because the routine has ended.
    EXPECT_EQ(events, (Events{"render", "end of frame 1", "render"}));
}

TEST_F(RoutineTest, StoppedRoutinesNeverResumeAndTheirFramesAreFreed) {
    const RoutineHandle h = routines.Start(Ticker(&ticks, &alive));
    EXPECT_TRUE(routines.IsRunning(h));
    routines.Stop(h);
    EXPECT_FALSE(routines.IsRunning(h));
    scene.Step(0.01f);
    // The single tick comes from Start; the step after Stop adds none.
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(alive, 0);
    routines.Stop(h);  // twice, and unknown handles: ignored
    routines.Stop(RoutineHandle{999});
    EXPECT_EQ(routines.RunningCount(), 0u);
}

// Takes a pointer to the handle because the handle does not exist until Start returns. The first
// pass runs inside Start and does not read it. Stop does not cut the routine off in mid-run: it
// goes on to its next co_await and is not resumed from there.
Routine StopsItself(RoutineRunner* runner, RoutineHandle* self, int* ticks) {
    for (;;) {
        if (++*ticks == 2) runner->Stop(*self);
        co_await NextFrame();
    }
}

TEST_F(RoutineTest, ARoutineCanStopItself) {
    RoutineHandle self;
    self = routines.Start(StopsItself(&routines, &self, &ticks));
    for (int i = 0; i < 4; ++i) scene.Step(0.01f);
    // The first tick comes from Start and the second, which stops the routine, from the first
    // step. The other three steps add nothing.
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(routines.IsRunning(self));
}

TEST_F(RoutineTest, StopAllEndsOnlyThatOwnersRoutines) {
    int mine = 0, theirs = 0;
    // Only the addresses serve as owner identities; the values play no part.
    const int ownerA = 0, ownerB = 0;
    routines.Start(Ticker(&mine, &alive), &ownerA);
    routines.Start(Ticker(&mine, &alive), &ownerA);
    routines.Start(Ticker(&theirs, &alive), &ownerB);
    routines.StopAll(&ownerA);
    scene.Step(0.01f);
    // Both counts are 2 for different reasons: two stopped routines ticked once each in Start,
    // while the surviving one ticked in Start and again in the step.
    EXPECT_EQ(mine, 2);
    EXPECT_EQ(theirs, 2);
    EXPECT_EQ(alive, 1);
}

Routine Inner(Events* events) {
    events->push_back("inner begins");
    co_await NextFrame();
    events->push_back("inner resumes in frame " + std::to_string(Time::frameCount));
}

Routine Outer(RoutineRunner* runner, Events* events) {
    co_await NextFrame();
    // Runs the inner routine to its first wait before returning, so "inner begins" comes before
    // "outer goes on". The inner one starts while routines are being resumed, yet its NextFrame
    // means frame 2, not the rest of frame 1.
    runner->Start(Inner(events));
    events->push_back("outer goes on");
    co_await NextFrame();
}

TEST_F(RoutineTest, ARoutineStartedFromAnotherRunsAtOnceAndWaitsForTheNextFrame) {
    routines.Start(Outer(&routines, &events));
    scene.Step(0.01f);
    scene.Step(0.01f);
    EXPECT_EQ(events, (Events{"inner begins", "outer goes on", "inner resumes in frame 2"}));
}

TEST_F(RoutineTest, ARoutineThatEndsAtOnceIsNotRunning) {
    const auto instant = []() -> Routine { co_return; };
    const RoutineHandle h = routines.Start(instant());
    // The handle is valid although the routine has already finished, so a valid handle does not
    // mean a running routine.
    EXPECT_TRUE(h);
    EXPECT_FALSE(routines.IsRunning(h));
}

class Owner : public Component {
public:
    Owner(Events* events) : events_(events) {}
    ~Owner() override { events_->push_back("component destroyed"); }
    void Awake() override { StartRoutine(Hold(events_)); }

private:
    // Lives in the coroutine frame, so its destructor marks the moment the frame is freed. It
    // writes through its own pointer to the list, not through the component.
    struct Note {
        Events* events;
        ~Note() { events->push_back("routine frame freed"); }
    };
    static Routine Hold(Events* events) {
        Note note{events};
        for (;;) co_await NextFrame();
    }
    Events* events_;
};

TEST(RoutineLifetime, FramesAreFreedBeforeTheirOwnerDies) {
    Events events;
    {
        Scene scene;
        scene.Add<Owner>(&events);
        scene.Step(0.01f);
    }
    // The order matters to routines that use their component: locals destroyed with the frame may
    // still reach a living owner.
    EXPECT_EQ(events, (Events{"routine frame freed", "component destroyed"}));
}

}  // namespace
}  // namespace engine
