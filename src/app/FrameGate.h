// When the desktop loop steps and draws a frame, and how long it may sleep in between. A
// game that plays, and anything still under way (a timed routine, a tween, a backend answer,
// work posted to the main thread, the ad network, a loading indicator, a focused text
// field's caret), gets a frame every vsync: game and UI time pass only in stepped frames, so
// none of it can finish while the loop sleeps. When nothing is under way the picture is drawn
// once more as it stands, and the loop sleeps until the next input or the next real-time
// timer (the server time's refresh), drawn again only when something changed.
#pragma once

#include <limits>

class GameWorld;

class FrameGate {
public:
    // Nothing but input can change the picture.
    static constexpr double kNever = std::numeric_limits<double>::infinity();
    // The longest single sleep, in milliseconds: the loop looks again at least this often.
    static constexpr int kIdleWaitMs = 250;

    // Real seconds from now until `world` needs its next frame: 0 while anything is under
    // way, the time to its next real-time timer when only such timers wait, else kNever.
    static double DueIn(GameWorld& world);

    // Once per turn of the loop. `dueIn`: DueIn, or 0 while the player holds a finger or a
    // key down; `changed`: an event arrived since the last frame. 0: step and draw a frame
    // now; otherwise the seconds to sleep (until an event, at most) before looking again.
    double WaitBeforeFrame(double dueIn, bool changed);

private:
    bool idleDrawn_ = false;  // the idle picture has been drawn since the last change
};
