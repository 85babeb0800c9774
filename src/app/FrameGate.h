// When the desktop loop steps and draws a frame, and how long it may sleep in between. A
// game that plays, and anything still under way (a timed routine, a tween, a backend answer,
// work posted to the main thread, the ad network, a loading indicator, a focused text
// field's caret), gets a frame every vsync: game and UI time pass only in stepped frames, so
// none of it can finish while the loop sleeps. Where only decorations move (tweens marked so:
// the menu's pulsing button, the turning rays of the game-over screen), and on every screen
// with the battery saver on, frames come at most 30 times a second. When nothing is under way
// the picture is drawn once more as it stands, and the loop sleeps until the next input or
// the next real-time timer (the server time's refresh), drawn again only when something
// changed.
#pragma once

#include <limits>

class GameWorld;

class FrameGate {
public:
    // Nothing but input can change the picture.
    static constexpr double kNever = std::numeric_limits<double>::infinity();
    // The longest single sleep, in milliseconds: the loop looks again at least this often.
    static constexpr int kIdleWaitMs = 250;
    // The time between two frames at the lower rate, in seconds.
    static constexpr double kSlowFrame = 1.0 / 30;

    // What the world needs of the loop now.
    struct Need {
        double dueIn = kNever;  // real seconds until its next frame; 0: frames now
        bool slow = false;      // those frames come at most every kSlowFrame
    };
    // 0 while anything is under way (slow when only decorations move or `batterySaver`), the
    // time to its next real-time timer when only such timers wait, else kNever.
    static Need NeedOf(GameWorld& world, bool batterySaver = false);
    static double DueIn(GameWorld& world) { return NeedOf(world).dueIn; }
    // The player's battery saver setting.
    static bool BatterySaver(const GameWorld& world);

    // Once per turn of the loop, `now` in real seconds. `need`: NeedOf, or frames now while
    // the player holds a finger or a key down; `changed`: an event arrived since the last
    // frame. 0: step and draw a frame now; otherwise the seconds to sleep (until an event, at
    // most) before looking again.
    double WaitBeforeFrame(Need need, bool changed, double now);
    // Game steps of a 60th of a second in the frame WaitBeforeFrame let through last, drawn
    // after the last: 2 at the lower rate, so that game time keeps pace and the sand falls as
    // fast, else 1.
    int steps() const { return slowFrame_ ? 2 : 1; }

private:
    bool idleDrawn_ = false;  // the idle picture has been drawn since the last change
    bool slowFrame_ = false;
    double nextSlowFrame_ = -kNever;  // when the next frame at the lower rate is due
};
