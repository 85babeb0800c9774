// Sends each frame's touches to the UI objects, as a browser sends mouse events to the DOM:
//  - a touch begins on the topmost object under the finger (the hit object), and the begin
//    event bubbles from it up to the root; a handler may capture the touch;
//  - moves go to the objects that captured the touch;
//  - the end bubbles from the object the touch began on (wherever the finger is then), and
//    also reaches the capturers;
//  - a click follows the end when the finger lifts over the object it went down on, unless a
//    scroll, a drag or a long press (one that cancels clicks) took the touch over;
//  - long presses and drags of draggable objects start from the hit object or its ancestors.
// Each object's own reaction (a button's press, a slider's drag, a list's scroll) runs just
// before its listeners. Nothing here allocates while touches come and go.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/uikit/EventContext.h"
#include "platform/uikit/Object.h"

namespace uikit {

class Root;
struct Settings;

class TouchDispatcher {
public:
    static constexpr int kFingers = 5;
    static constexpr int kCaptures = 8;

    TouchDispatcher(Root& root, const Settings& settings);

    // The touches of one frame, positions already in root units; `time` in seconds.
    void Begin(int finger, Vec2 position, double time);
    void Move(int finger, Vec2 position);
    void End(int finger, Vec2 position, bool cancelled);
    // Long presses that have waited long enough fire.
    void Update(double time);

    // The touch's click will not come; the object it began on (and its ancestors) hear of it.
    void CancelClick(int finger);
    void Capture(int finger, Object* object);
    void Uncapture(int finger, Object* object);
    // The object under the finger (its last place if it has lifted); null for none.
    Object* ObjectUnderFinger(int finger) const;
    Vec2 FingerPosition(int finger) const;
    bool FingerDown(int finger) const;
    // What the last begin of a finger hit.
    std::shared_ptr<Object> TouchTarget(int finger) const;

private:
    struct Finger {
        int id = -1;
        bool down = false;
        Vec2 position, downPosition;
        double downTime = 0;
        std::weak_ptr<Object> target;
        std::array<std::weak_ptr<Object>, kCaptures> captures;
        int captureCount = 0;
        bool clickCancelled = false;
        std::weak_ptr<Object> longPress;  // the object whose gesture waits
        bool longPressFired = false;
        std::weak_ptr<Object> draggable;
        bool dragStarted = false;
        bool defaultDrag = false;  // the object itself follows the finger
        Vec2 dragStartPosition;
    };
    Finger* Find(int id);
    const Finger* Find(int id) const;
    Finger& Claim(int id);
    EventContext MakeContext(const Finger& f, Object* initiator);
    // Runs the built-in reaction and the listeners of each object from `from` up to the root
    // until a handler stops it; returns how many objects it reached.
    using Reaction = void (Object::*)(EventContext&);
    int Bubble(Object* from, EventContext& context, Reaction reaction, EventListener Object::*event);
    void Deliver(Object& to, EventContext& context, Reaction reaction, EventListener Object::*event);
    void StartDrag(Finger& f);

    Root& root_;
    const Settings& settings_;
    std::array<Finger, kFingers> fingers_;
    std::array<Vec2, kFingers> lastPositions_{};
    std::array<int, kFingers> lastIds_{};
    // The bubbling chain, held so no object dies while its handlers run.
    std::array<std::shared_ptr<Object>, 64> chain_;
};

}  // namespace uikit
