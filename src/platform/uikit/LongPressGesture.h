// A long press on an object: when a finger stays down on it (within `holdRadius` of where it
// went down) for `trigger` seconds, onAction fires, once per press. onBegin fires when the
// press starts, onEnd when the finger lifts. A long press does not stop the click of the same
// touch unless `cancelClick` is set, so a click handler can tell the two apart itself.
#pragma once

#include "platform/uikit/EventListener.h"

namespace uikit {

class LongPressGesture {
public:
    float trigger = 1.5f;     // seconds
    float holdRadius = 50;    // package units
    bool cancelClick = false;
    bool enabled = true;
    EventListener onBegin, onAction, onEnd;
};

}  // namespace uikit
