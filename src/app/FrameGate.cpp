#include "app/FrameGate.h"

bool FrameGate::ShouldDraw(bool busy, bool changed) {
    if (busy) {
        idleDrawn_ = false;
        return true;
    }
    // At rest one frame shows the state the game came to rest in, or the change an event
    // made to it; then the picture stays until the next change.
    if (idleDrawn_ && !changed) return false;
    idleDrawn_ = true;
    return true;
}
