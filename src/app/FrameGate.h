// When the desktop loop draws. A game that plays, and anything that still animates, gets a
// frame every vsync; a paused or finished game whose animations have ended is drawn once
// more as it stands and then waits for input, drawn again only when something changed (a
// key, the mouse, the window uncovered or resized).
#pragma once

class FrameGate {
public:
    // How long the loop waits for an event before it looks again, in milliseconds.
    static constexpr int kIdleWaitMs = 250;

    // Once per turn of the loop. `busy`: the game plays or something animates; `changed`: an
    // event arrived since the last frame. True: step and draw a frame now. False: wait for
    // the next event first.
    bool ShouldDraw(bool busy, bool changed);

private:
    bool idleDrawn_ = false;  // the idle picture has been drawn since the last change
};
