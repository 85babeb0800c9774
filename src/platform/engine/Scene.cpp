#include "platform/engine/Scene.h"

#include <algorithm>

#include "platform/engine/MainThread.h"
#include "platform/engine/Time.h"

namespace engine {

RoutineHandle Component::StartRoutine(Routine routine) {
    return scene_->routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) { scene_->routines().Stop(handle); }

Scene::Scene(uint64_t seed) : random_(seed), tweens_(random_) { Time::Reset(); }

Scene::~Scene() {
    // Tweens and routines may point into components: end them first.
    tweens_.KillAll();
    for (auto it = components_.rbegin(); it != components_.rend(); ++it) {
        routines_.StopAll(it->get());
        (*it)->OnDestroy();
    }
    // Routine frames may hold references into components: free them while those live.
    routines_.Clear();
}

void Scene::SetRealtimeClock(std::function<double()> clock) {
    realClock_ = std::move(clock);
    if (realClock_) realOrigin_ = realClock_() - Time::realtimeSinceStartup;
}

double Scene::RealtimeNow() const {
    if (!realClock_) return Time::realtimeSinceStartup;
    return std::max(Time::realtimeSinceStartup, realClock_() - realOrigin_);
}

void Scene::Step(float dt) {
    // 1. time
    Time::unscaledDeltaTime = dt;
    Time::deltaTime = dt * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::realtimeSinceStartup = realClock_ ? RealtimeNow() : Time::realtimeSinceStartup + dt;
    ++Time::frameCount;

    // 2. completions of worker threads
    MainThread::Drain();

    // 3. fixed steps
    fixedAccumulator_ += Time::deltaTime;
    while (Time::fixedDeltaTime > 0 && fixedAccumulator_ >= Time::fixedDeltaTime) {
        fixedAccumulator_ -= Time::fixedDeltaTime;
        // Only started components: a component's first callback after Awake is Start.
        for (size_t i = 0; i < components_.size(); ++i)
            if (components_[i]->enabled && components_[i]->started_) components_[i]->FixedUpdate();
    }

    // 4. input
    input_.Gather();

    // 5. Start, then Update (index loops: a callback may add components)
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.enabled && !c.started_) {
            c.started_ = true;
            c.Start();
        }
    }
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.enabled && c.started_) c.Update();
    }

    // 6. routines waiting for seconds or the next frame
    routines_.ResumeTimed();

    // 7. tweens
    tweens_.Step(Time::deltaTime);

    // 8. late update
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.enabled && c.started_) c.LateUpdate();
    }

    // 9. UI touch dispatch, 10. render
    if (uiDispatch_) uiDispatch_();
    if (render_) render_();

    // 11. end-of-frame routines
    routines_.ResumeEndOfFrame();
}

}  // namespace engine
