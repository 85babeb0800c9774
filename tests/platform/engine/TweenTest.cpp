/*
 * Plays tweens and sequences by stepping a TweenRunner by hand, and checks the values their
 * setters receive and the order of their completion callbacks. Creating a tween calls nothing yet:
 * values and callbacks come from Step or from a completing Kill. Handles stay usable after their
 * tween has ended and then do nothing, which several tests rely on. Sequences take over tweens
 * that have not started and play them on their own timeline. Punch and shake are sampled at 60
 * frames a second and judged by bounds, since their exact path is not fixed here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Tween.h"

namespace engine {
namespace {

// Steps of 0.25 s are exact in binary, so timeline edges land where the test says.
constexpr float kStep = 0.25f;

class TweenTest : public testing::Test {
protected:
    Random random{7};
    // Constructed from random, so it has to be declared after it.
    TweenRunner runner{random};
    std::vector<std::string> events;

    // Makes a callback that appends the given text to events. It holds its own copy of the text
    // but points back at the fixture, so it must not run after the test.
    std::function<void()> Note(std::string what) {
        return [this, what] { events.push_back(what); };
    }
};

TEST_F(TweenTest, FloatTweenFollowsItsEaseAndEndsExactlyOnTarget) {
    std::vector<float> seen;
    runner.To([&](float v) { seen.push_back(v); }, 2.0f, 6.0f, 1.0f)
        .SetEase(Ease::Linear)
        .OnComplete(Note("done"));
    for (int i = 0; i < 5; ++i) runner.Step(kStep);
    // Each quarter adds a quarter of the distance of 4, starting from 2. The fifth step adds no
    // value, because the tween ended on the fourth, and the start value itself is never sent.
    EXPECT_EQ(seen, (std::vector<float>{3, 4, 5, 6}));
    EXPECT_EQ(events, (std::vector<std::string>{"done"}));
    EXPECT_EQ(runner.ActiveCount(), 0u);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    float v = 0;
    runner.To([&](float x) { v = x; }, 0.0f, 1.0f, 1.0f);
    runner.Step(0.5f);
    // Out-quad at half time: 1 - (1 - 0.5)² = 0.75, where a linear tween would give 0.5.
    EXPECT_FLOAT_EQ(v, 0.75f);
}

TEST_F(TweenTest, DelayPassesFirstAndItsRemainderCounts) {
    std::vector<float> seen;
    runner.To([&](float v) { seen.push_back(v); }, 0.0f, 1.0f, 1.0f)
        .SetDelay(0.375f)
        .SetEase(Ease::Linear);
    // Elapsed time is 0.25, 0.5 and 0.75 s. Less the delay of 0.375 s, that leaves nothing, then
    // 0.125 and 0.375, so the overshoot past the delay is not lost.
    runner.Step(kStep);
    EXPECT_TRUE(seen.empty());
    runner.Step(kStep);  // 0.125 s past the delay
    runner.Step(kStep);
    EXPECT_EQ(seen, (std::vector<float>{0.125f, 0.375f}));
}

TEST_F(TweenTest, GetterIsReadWhenTheDelayHasPassed) {
    float x = 0;
    runner.To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f)
        .SetDelay(0.5f)
        .SetEase(Ease::Linear);
    runner.Step(kStep);
    x = 4;  // other code moves the value during the delay
    runner.Step(kStep);
    EXPECT_FLOAT_EQ(x, 4);
    runner.Step(0.5f);
    // Halfway from 4 to 10. Had the getter been read at creation, the start would be 0 and the
    // result 5.
    EXPECT_FLOAT_EQ(x, 7);
}

TEST_F(TweenTest, VectorAndColourTweensEndOnTheirTargets) {
    Vec3 p;
    Color c;
    const Vec3 target{0.1f, -3.3f, 7.7f};
    const Color tint{0.3f, 0.6f, 0.9f, 0.2f};
    // OutBack overshoots before it settles, and the targets have no exact binary form. The exact
    // comparisons below therefore need the target itself as the last value, not an interpolated
    // one.
    runner.To([&](Vec3 v) { p = v; }, Vec3{1, 2, 3}, target, 0.3f).SetEase(Ease::OutBack);
    runner.To([&] { return Color::White(); }, [&](Color v) { c = v; }, tint, 0.3f);
    for (int i = 0; i < 4; ++i) runner.Step(0.1f);
    EXPECT_EQ(p, target);
    EXPECT_EQ(c, tint);
}

TEST_F(TweenTest, ZeroDurationCompletesAtItsFirstStep) {
    float v = 0;
    runner.To([&](float x) { v = x; }, 0.0f, 5.0f, 0.0f).OnComplete(Note("done"));
    // Even a tween without duration does not complete inside To, so there is still time to attach
    // callbacks. A step of zero length is then enough to end it.
    EXPECT_TRUE(events.empty());
    runner.Step(0.0f);
    EXPECT_EQ(v, 5.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"done"}));
}

TEST_F(TweenTest, CompletionsRunInCreationOrderAndNewTweensWaitForTheNextStep) {
    float late = -1;
    runner.To([](float) {}, 0.0f, 1.0f, 0.25f).OnComplete([&] {
        events.push_back("a");
        // Adds to the runner's tweens while the runner is stepping them, so b and c must still be
        // reached afterwards.
        runner.To([&](float v) { late = v; }, 10.0f, 20.0f, 1.0f).SetEase(Ease::Linear);
    });
    runner.To([](float) {}, 0.0f, 1.0f, 0.25f).OnComplete(Note("b"));
    runner.To([](float) {}, 0.0f, 1.0f, 0.25f).OnComplete(Note("c"));
    runner.Step(kStep);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(late, -1);  // made during the step: not advanced in it
    EXPECT_EQ(runner.ActiveCount(), 1u);
    runner.Step(kStep);
    // A quarter of the way from 10 to 20: its time starts with this step, not with the one that
    // created it.
    EXPECT_FLOAT_EQ(late, 12.5f);
}

// Decorations are counted among the active tweens and apart, for as long as each runs.
TEST_F(TweenTest, DecorationsAreCountedWhileTheyRun) {
    runner.To([](float) {}, 0.0f, 1.0f, 1.0f);
    Tween pulse = runner.To([](float) {}, 0.0f, 1.0f, 0.5f).SetDecoration();
    pulse.SetDecoration();  // marked twice, counted once
    Tween ray = runner.To([](float) {}, 0.0f, 1.0f, 2.0f).SetDecoration();
    EXPECT_EQ(runner.ActiveCount(), 3u);
    EXPECT_EQ(runner.DecorationCount(), 2u);
    runner.Step(0.6f);  // the pulse has ended
    EXPECT_EQ(runner.DecorationCount(), 1u);
    // The count drops at once, without waiting for a step.
    ray.Kill();
    EXPECT_EQ(runner.DecorationCount(), 0u);
    runner.To([](float) {}, 0.0f, 1.0f, 1.0f).SetDecoration();
    runner.KillAll();
    EXPECT_EQ(runner.ActiveCount(), 0u);
    EXPECT_EQ(runner.DecorationCount(), 0u);
}

TEST_F(TweenTest, KillStopsWithoutCallbackAndKillCompleteJumpsToTheEnd) {
    float a = 0, b = 0;
    Tween ta = runner.To([&](float v) { a = v; }, 0.0f, 1.0f, 1.0f).OnComplete(Note("a"));
    Tween tb = runner.To([&](float v) { b = v; }, 0.0f, 1.0f, 1.0f).OnComplete(Note("b"));
    runner.Step(kStep);
    const float aWhenKilled = a;
    ta.Kill();
    // Unlike the plain Kill above, this sets the end value and runs the callback right here,
    // before the next step.
    tb.Kill(true);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"b"}));
    runner.Step(kStep);
    EXPECT_EQ(a, aWhenKilled);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    EXPECT_EQ(runner.ActiveCount(), 0u);
    // Ended handles and empty ones ignore everything.
    tb.Kill(true);
    // The setters still return a handle that can be chained, but the callback is not attached to
    // anything.
    ta.SetEase(Ease::InBack).SetDelay(1).OnComplete(Note("never"));
    Tween{}.Kill(true);
    EXPECT_FALSE(Tween{}.IsActive());
    EXPECT_EQ(events, (std::vector<std::string>{"b"}));
}

TEST_F(TweenTest, CallbacksMayKillOtherTweensAndThemselvesDuringAStep) {
    // Declared ahead of the callback that captures it by reference and filled in below. That works
    // because callbacks do not run before the first step.
    Tween second;
    float third = 0;
    runner.To([](float) {}, 0.0f, 1.0f, 0.25f).OnComplete([&] {
        events.push_back("first");
        second.Kill();
    });
    // Due in the same step as the first tween. The first, created earlier, kills it before its
    // turn, so its callback must stay silent.
    second = runner.To([](float) {}, 0.0f, 1.0f, 0.25f).OnComplete(Note("second"));
    Tween self;
    self = runner.To(
        [&](float v) {
            third = v;
            // Kills the tween from within its own setter, while the runner is still working on it.
            self.Kill();
        },
        0.0f, 1.0f, 1.0f);
    runner.Step(kStep);
    runner.Step(kStep);
    EXPECT_EQ(events, (std::vector<std::string>{"first"}));
    EXPECT_GT(third, 0.0f);
    EXPECT_LT(third, 1.0f);  // stepped once, then gone
    EXPECT_EQ(runner.ActiveCount(), 0u);
}

TEST_F(TweenTest, KillAllFromACallbackEndsEverything) {
    runner.To([](float) {}, 0.0f, 1.0f, 0.25f).OnComplete([&] {
        events.push_back("first");
        // Created just before KillAll, so tweens waiting for the next step have to be ended as
        // well.
        runner.To([](float) {}, 0.0f, 1.0f, 0.25f).OnComplete(Note("made in callback"));
        runner.KillAll();
    });
    // Would complete in this same step, right after the callback that kills it.
    runner.To([](float) {}, 0.0f, 1.0f, 0.25f).OnComplete(Note("second"));
    runner.Step(kStep);
    runner.Step(kStep);
    EXPECT_EQ(events, (std::vector<std::string>{"first"}));
    EXPECT_EQ(runner.ActiveCount(), 0u);
}

// Handles name a slot and its generation: an old handle must never reach the tween that
// reuses its slot, even after many tweens came and went.
TEST_F(TweenTest, StaleHandlesNeverTouchNewerTweens) {
    // Sized up front, because the setters write into it by index for the whole test.
    std::vector<float> values(300, 0);
    std::vector<Tween> old;
    for (size_t i = 0; i < 100; ++i)
        old.push_back(runner.To([&values, i](float v) { values[i] = v; }, 0.0f, 1.0f, 10.0f));
    // Kills 50 of the 100 tweens, before any of them has been stepped.
    for (size_t i = 0; i < old.size(); i += 2) old[i].Kill();
    runner.Step(kStep);  // the killed ones are dropped here
    std::vector<Tween> fresh;
    for (size_t i = 100; i < 300; ++i)
        fresh.push_back(runner.To([&values, i](float v) { values[i] = v; }, 0.0f, 1.0f, 10.0f));
    // If an old handle reached a tween that reuses its slot, this would end that tween and jump it
    // to its target.
    for (size_t i = 0; i < old.size(); i += 2) old[i].Kill(true);
    // 50 survivors of the first batch and 200 new ones.
    EXPECT_EQ(runner.ActiveCount(), 250u);
    for (const Tween& t : fresh) EXPECT_TRUE(t.IsActive());
    runner.Step(kStep);
    // The even ones among the first 100 were killed before the first step and stay at 0. The
    // others have had at least one step.
    for (size_t i = 0; i < 300; ++i) {
        if (i < 100 && i % 2 == 0) {
            EXPECT_EQ(values[i], 0.0f) << i;
        } else {
            EXPECT_GT(values[i], 0.0f) << i;
        }
    }
}

// --- Sequences ----------------------------------------------------------------------------

TEST_F(TweenTest, SequencePlaysAppendIntervalCallbackAndJoinOnItsTimeline) {
    float a = 0, b = 0, c = 0;
    // On the timeline a runs from 0 to 1 s, the interval lasts to 1.5 s, the callback fires there,
    // and b runs from 1.5 to 2.5 s. Join starts c together with b, so c ends at 2 s. At four
    // frames a second these ends are frames 4, 6, 10 and 8.
    Sequence seq = runner.NewSequence();
    seq.Append(runner.To([&](float v) { a = v; }, 0.0f, 1.0f, 1.0f)
                   .SetEase(Ease::Linear)
                   .OnComplete(Note("a")))
        .AppendInterval(0.5f)
        .AppendCallback(Note("callback"))
        .Append(runner.To([&](float v) { b = v; }, 0.0f, 1.0f, 1.0f).OnComplete(Note("b")))
        .Join(runner.To([&](float v) { c = v; }, 0.0f, 1.0f, 0.5f).OnComplete(Note("c")));
    seq.tween().OnComplete(Note("sequence"));

    std::vector<std::string> timeline;
    for (int frame = 1; frame <= 12; ++frame) {
        events.clear();
        runner.Step(kStep);
        // Prefixes the frame number, so the comparison below checks both when and in which order
        // things happen. In frame 10 the last tween reports before the sequence does.
        for (const auto& e : events) timeline.push_back(std::to_string(frame) + ":" + e);
        if (frame == 2) {
            EXPECT_FLOAT_EQ(a, 0.5f);  // played by the sequence only, not twice
        }
        if (frame == 5) {
            EXPECT_EQ(b, 0.0f);  // still waiting behind the interval
        }
    }
    EXPECT_EQ(timeline,
              (std::vector<std::string>{"4:a", "6:callback", "8:c", "10:b", "10:sequence"}));
    EXPECT_EQ(c, 1.0f);
    EXPECT_FALSE(seq.tween().IsActive());
    EXPECT_EQ(runner.ActiveCount(), 0u);
}

TEST_F(TweenTest, SequenceDelayAndInsert) {
    float a = 0;
    Sequence seq = runner.NewSequence();
    // The delay of the sequence comes on top of the insert position: the tween starts after 0.5 +
    // 0.5 = 1 s and ends at 1.5 s. After 0.75 + 0.5 = 1.25 s it is halfway.
    seq.Insert(0.5f, runner.To([&](float v) { a = v; }, 0.0f, 1.0f, 0.5f).SetEase(Ease::Linear));
    seq.tween().SetDelay(0.5f).OnComplete(Note("done"));
    runner.Step(0.75f);  // 0.25 s into the timeline: the inserted tween has not begun
    EXPECT_EQ(a, 0.0f);
    runner.Step(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    runner.Step(0.25f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"done"}));
}

TEST_F(TweenTest, KillingASequenceKillsItsTweens) {
    Tween inner = runner.To([](float) {}, 0.0f, 1.0f, 1.0f).OnComplete(Note("inner"));
    Sequence seq = runner.NewSequence();
    seq.Append(inner).AppendCallback(Note("callback"));
    runner.Step(kStep);
    seq.tween().Kill();
    EXPECT_FALSE(inner.IsActive());
    // Long enough to pass the end of the whole timeline, had it still been running.
    runner.Step(2.0f);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(runner.ActiveCount(), 0u);
}

TEST_F(TweenTest, CompletingASequencePlaysTheRestInOrder) {
    float a = 0, b = 0;
    Sequence seq = runner.NewSequence();
    seq.Append(runner.To([&](float v) { a = v; }, 0.0f, 1.0f, 1.0f).OnComplete(Note("a")))
        .AppendCallback(Note("callback"))
        .Append(runner.To([&](float v) { b = v; }, 0.0f, 2.0f, 1.0f).OnComplete(Note("b")));
    seq.tween().OnComplete(Note("sequence"));
    runner.Step(kStep);
    // Only 0.25 s have been played. Completing finishes a, fires the callback, runs b from start
    // to end although it had not begun, and reports the sequence last.
    seq.tween().Kill(true);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "callback", "b", "sequence"}));
    EXPECT_EQ(runner.ActiveCount(), 0u);
}

TEST_F(TweenTest, NestedSequencePlaysInsideItsParent) {
    Sequence inner = runner.NewSequence();
    // Within the parent this callback falls at 0.5 + 0.5 = 1 s, the same moment as the outer one.
    // The inner must still come first.
    inner.AppendInterval(0.5f).AppendCallback(Note("inner"));
    Sequence outer = runner.NewSequence();
    outer.AppendInterval(0.5f).Append(inner.tween()).AppendCallback(Note("outer"));
    runner.Step(0.75f);
    EXPECT_TRUE(events.empty());
    runner.Step(kStep);
    EXPECT_EQ(events, (std::vector<std::string>{"inner", "outer"}));
    EXPECT_FALSE(outer.tween().IsActive());
}

TEST_F(TweenTest, SequenceRefusesChangesOnceStartedAndTweensAlreadyRunning) {
    Log::Capture log;
    Tween running = runner.To([](float) {}, 0.0f, 1.0f, 1.0f);
    // Starts the tween on its own, which is what makes the Append below too late.
    runner.Step(kStep);
    Sequence seq = runner.NewSequence();
    seq.Append(running);  // already playing on its own: stays that way
    seq.AppendInterval(1.0f);
    runner.Step(kStep);
    seq.AppendCallback(Note("late"));  // the sequence has started
    runner.Step(2.0f);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(running.IsActive());  // it finished on its own time
    // One line for the tween that was already running and one for the callback added too late.
    EXPECT_EQ(log.lines().size(), 2u);
}

// --- Punch and shake ----------------------------------------------------------------------

struct Sampled {
    std::vector<Vec3> points;
    bool completed = false;
};

// Plays a punch or shake at 60 frames a second and returns every position it set.
Sampled Play(TweenRunner& runner, Tween tween, const std::vector<Vec3>& sink, int frames) {
    // Shared with the callback, which the tween may keep after this function has returned if the
    // given frames do not finish it.
    auto completed = std::make_shared<bool>(false);
    tween.OnComplete([completed] { *completed = true; });
    for (int i = 0; i < frames; ++i) runner.Step(1.0f / 60);
    // Copies the sink now, after the steps have filled it through the setter.
    return {sink, *completed};
}

TEST_F(TweenTest, PunchSwingsWithinItsVectorAndEndsOnTheOrigin) {
    const Vec3 origin{3.5f, -2, 1};
    struct Case {
        float elasticity;
        bool swingsBack;
    };
    // Full elasticity must swing to the far side of the origin; zero elasticity must stay on the
    // side of the punch.
    for (const Case c : {Case{1.0f, true}, Case{0.0f, false}}) {
        std::vector<Vec3> sink;
        PunchParams params;
        params.duration = 0.5f;
        params.punch = {2, -1, 0};
        params.vibrato = 5;
        params.elasticity = c.elasticity;
        // 40 frames make about 0.67 s, enough to finish a punch of 0.5 s.
        const Sampled s = Play(
            runner, runner.Punch([&](Vec3 p) { sink.push_back(p); }, origin, params), sink, 40);
        ASSERT_TRUE(s.completed);
        EXPECT_EQ(s.points.back(), origin);
        float maxX = 0, minX = 0;
        for (const Vec3 p : s.points) {
            const Vec3 d = p - origin;
            // The small tolerance allows for float rounding in adding and subtracting the origin.
            EXPECT_LE(std::abs(d.x), 2.0f + 1e-5f);
            EXPECT_LE(std::abs(d.y), 1.0f + 1e-5f);
            EXPECT_FLOAT_EQ(d.z, 0);
            maxX = std::max(maxX, d.x);
            minX = std::min(minX, d.x);
        }
        EXPECT_GT(maxX, 1.5f);  // the first swing goes nearly all the way
        if (c.swingsBack) {
            EXPECT_LT(minX, -0.5f) << "elasticity " << c.elasticity;
        } else {
            EXPECT_GE(minX, -1e-5f) << "elasticity " << c.elasticity;
        }
    }
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthFadesOutAndEndsOnTheOrigin) {
    const Vec3 origin{10, 20, 0};
    ShakeParams params;
    params.duration = 1;
    params.strength = {0.5f, 2, 0};
    params.vibrato = 20;
    std::vector<Vec3> sink;
    const Sampled s =
        Play(runner, runner.Shake([&](Vec3 p) { sink.push_back(p); }, origin, params), sink, 70);
    ASSERT_TRUE(s.completed);
    EXPECT_EQ(s.points.back(), origin);
    float early = 0, late = 0;  // the largest swings, relative to the strength
    for (size_t i = 0; i < s.points.size(); ++i) {
        const Vec3 d = s.points[i] - origin;
        EXPECT_LE(std::abs(d.x), 0.5f + 1e-5f);
        EXPECT_LE(std::abs(d.y), 2.0f + 1e-5f);
        EXPECT_EQ(d.z, 0);
        // Divided by the strength of its axis, so that the swings of 0.5 and 2 weigh the same.
        const float size = std::hypot(d.x / 0.5f, d.y / 2);
        // The first 20 points cover about a third of a second. Those from index 45 on start at
        // 46/60, about 0.77 s into the shake of 1 s.
        if (i < 20) early = std::max(early, size);
        if (i >= 45) late = std::max(late, size);
    }
    EXPECT_GT(early, 0.6f);
    EXPECT_LT(late, 0.35f);  // the last quarter has faded well down
}

TEST_F(TweenTest, ShakeIsReplayedFromTheSeedAndSnapsToWholeUnits) {
    ShakeParams params;
    params.duration = 0.5f;
    params.strength = {3, 3, 0};
    params.snapping = true;
    // Builds a new generator and runner for each call, so nothing but the seed can make two runs
    // differ.
    const auto run = [&](uint64_t seed) {
        Random r(seed);
        TweenRunner tr(r);
        std::vector<Vec3> sink;
        tr.Shake([&](Vec3 p) { sink.push_back(p); }, Vec3{}, params);
        for (int i = 0; i < 40; ++i) tr.Step(1.0f / 60);
        return sink;
    };
    const std::vector<Vec3> first = run(42);
    EXPECT_EQ(first, run(42));
    EXPECT_NE(first, run(43));
    for (const Vec3 p : first) {
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.y, std::round(p.y));
    }
}

}  // namespace
}  // namespace engine
