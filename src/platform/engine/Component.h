// A part of the scene with per-frame callbacks. The scene owns every component, calls
// Awake when it is added, Start before its first Update, and OnDestroy when the scene ends.
#pragma once

#include "platform/engine/Routine.h"

namespace engine {

class Scene;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDestroy() {}

    Scene& scene() const { return *scene_; }
    // Routines of a component end with it.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);

    bool enabled = true;

private:
    friend class Scene;
    Scene* scene_ = nullptr;
    bool started_ = false;
};

}  // namespace engine
