// What a UI event handler is told: the object the event started on, the object whose handler
// runs, the finger and where it is (package units), and what the handler may ask for:
// stop the bubbling, suppress the default action, or keep the touch's later events.
#pragma once

#include <any>

#include "platform/engine/Math.h"

namespace uikit {

class Object;
class TouchDispatcher;

class EventContext {
public:
    Object* sender = nullptr;     // whose listener runs now
    Object* initiator = nullptr;  // where the event started (the hit object)
    int fingerId = -1;
    engine::Vec2 position;        // the finger in package units (y down from the top)
    const std::any* data = nullptr;  // drop: what the drag carried; list click: unused

    // The event goes no further up the tree.
    void StopPropagation() { stopped_ = true; }
    bool propagationStopped() const { return stopped_; }
    // The toolkit's own reaction is skipped (a drag start: the object does not move).
    void PreventDefault() { defaultPrevented_ = true; }
    bool defaultPrevented() const { return defaultPrevented_; }
    // The sender gets this touch's move and end events wherever the finger goes.
    void CaptureTouch();
    void UncaptureTouch();

private:
    friend class TouchDispatcher;
    TouchDispatcher* dispatcher_ = nullptr;
    bool stopped_ = false;
    bool defaultPrevented_ = false;
};

}  // namespace uikit
