// Owns the components and the per-frame services, and runs a frame in a fixed order:
//  1 time   2 main-thread queue   3 fixed steps   4 input   5 Start + Update
//  6 timed routines   7 tweens   8 LateUpdate   9 UI touch dispatch   10 render
//  11 end-of-frame routines
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SpriteStore.h"
#include "platform/engine/Tween.h"

namespace engine {

class Scene {
public:
    explicit Scene(uint64_t seed = 1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Creates a component (creation order is update order) and calls its Awake.
    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        ref.scene_ = this;
        components_.push_back(std::move(owned));
        ref.Awake();
        return ref;
    }

    // Runs one whole frame of `dt` seconds (scaled by Time::timeScale).
    void Step(float dt);

    // The clock behind Time::realtimeSinceStartup: seconds from any fixed origin, read at
    // every frame (the window's monotonic clock, a test's own). Real time goes on from where
    // it is and never goes back. Without a clock real time is the sum of the stepped frames,
    // so headless runs repeat exactly.
    void SetRealtimeClock(std::function<double()> clock);
    // Real seconds since the scene began, read now (also between two frames).
    double RealtimeNow() const;

    // Hooks of the outer layers: the UI toolkit's touch dispatch and the renderer.
    void SetUiDispatch(std::function<void()> dispatch) { uiDispatch_ = std::move(dispatch); }
    void SetRenderer(std::function<void()> render) { render_ = std::move(render); }

    RoutineRunner& routines() { return routines_; }
    TweenRunner& tweens() { return tweens_; }
    Random& random() { return random_; }
    SpriteStore& sprites() { return sprites_; }
    Input& input() { return input_; }
    Camera& camera() { return camera_; }

private:
    Random random_;
    SpriteStore sprites_;
    Input input_;
    Camera camera_;
    RoutineRunner routines_;
    TweenRunner tweens_;
    std::vector<std::unique_ptr<Component>> components_;
    std::function<void()> uiDispatch_;
    std::function<void()> render_;
    double fixedAccumulator_ = 0;
    std::function<double()> realClock_;
    double realOrigin_ = 0;  // the clock's reading at real time 0
};

}  // namespace engine
