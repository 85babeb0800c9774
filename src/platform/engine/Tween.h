// Tweens: a value animated through a setter over a duration, with delay, ease (out-quad by
// default) and completion; sequences of tweens, intervals and callbacks; punch and shake of
// a position. The runner steps them once per frame with the scaled frame time.
//
//   runner.To([&](float v) { s.scale = v; }, 1.0f, 2.0f, 0.4f).SetDelay(0.1f)
//         .SetEase(Ease::OutCubic).OnComplete([&] { ... });
//
// A tween made with a getter takes its start value when it starts (after its delay), so it
// continues from wherever other code left the value.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Ease.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"

namespace engine {

class TweenRunner;
struct TweenRecord;

// A light handle of a tween or a sequence; stays safe to use after the tween ended
// (operations on an ended tween do nothing).
class Tween {
public:
    Tween() = default;
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    Tween& OnComplete(std::function<void()> callback);
    // Marks it as a decoration: it moves for the look only (a pulsing button, a turning ray),
    // so a screen where nothing else moves may be drawn at a lower frame rate.
    Tween& SetDecoration();
    // Ends the tween where it is; with complete = true it first jumps to its end value
    // and runs its completion callback.
    void Kill(bool complete = false);
    bool IsActive() const;
    uint64_t id() const { return id_; }

private:
    friend class TweenRunner;
    friend class Sequence;
    Tween(TweenRunner* runner, uint64_t id) : runner_(runner), id_(id) {}
    TweenRecord* Find() const;
    TweenRunner* runner_ = nullptr;
    uint64_t id_ = 0;
};

// Builds a timeline: each appended item starts after everything before it; a joined tween
// starts together with the last appended item. Tweens placed in a sequence are played by
// it and no longer step on their own.
class Sequence {
public:
    Sequence& Append(Tween tween);
    Sequence& Join(Tween tween);
    Sequence& Insert(float atSeconds, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    // The sequence as a tween handle (delay, completion, kill).
    Tween& tween() { return tween_; }

private:
    friend class TweenRunner;
    explicit Sequence(Tween t) : tween_(t) {}
    Tween tween_;
};

struct ShakeParams {
    float duration = 1;
    Vec3 strength{1, 1, 0};
    int vibrato = 10;
    float randomness = 90;  // degrees
    bool snapping = false;
    bool fadeOut = true;
};

struct PunchParams {
    float duration = 1;
    Vec3 punch{1, 1, 0};
    int vibrato = 10;
    float elasticity = 1;  // 0..1
    bool snapping = false;
};

class TweenRunner {
public:
    explicit TweenRunner(Random& random);
    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    Tween To(std::function<void(float)> set, float from, float to, float duration);
    Tween To(std::function<void(Vec3)> set, Vec3 from, Vec3 to, float duration);
    Tween To(std::function<void(Color)> set, Color from, Color to, float duration);
    Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration);
    Tween To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float duration);
    Tween To(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration);

    // Moves around `origin` and ends exactly on it. These two move at an even pace (linear
    // ease) unless given another ease.
    Tween Punch(std::function<void(Vec3)> set, Vec3 origin, const PunchParams& params);
    Tween Shake(std::function<void(Vec3)> set, Vec3 origin, const ShakeParams& params);

    Sequence NewSequence();

    // One frame: advances every running tween by dt seconds. Tweens created during a step
    // start in the next one.
    void Step(float dt);
    void KillAll();
    // Tweens and sequences still running (the tweens inside a sequence included).
    size_t ActiveCount() const;
    // Those of them marked as decorations.
    size_t DecorationCount() const;

private:
    friend class Tween;
    friend class Sequence;
    struct Impl;
    // The six To forms in one: a value tween from `from` (or, given a getter, from wherever
    // the value is when the tween starts) to `to`.
    template <class T>
    Tween MakeTo(std::function<void(T)> set, std::function<T()> get, T from, T to, float duration);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
