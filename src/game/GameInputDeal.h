// Touch input of the game: turns finger gestures on the well into moves, turns and drops of
// the falling group. A sideways drag moves the group in steps of three columns, a short tap
// turns it, a downward swipe speeds it up while the finger stays down and a quick downward
// flick drops it. With the on-screen keys setting the gestures are off and the game screen's
// arrow buttons move the group instead. Distances are measured in design units: the screen
// is 750 units wide whatever its resolution.
#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

class GameLogicMain;
class SandGroupCtrl;
class ConfigCtrl;
class AudioComponent;

class GameInputDeal : public engine::Component {
public:
    // Measures a touch's duration on the engine's unscaled clock.
    struct Stopwatch {
        bool running = false;
        double startedAt = 0;
        double elapsed = 0;  // seconds, kept when stopped

        void Restart();
        void Stop();
        int64_t ElapsedMilliseconds() const;
    };

    // Siblings, set by whoever builds the scene.
    GameLogicMain* logic = nullptr;
    SandGroupCtrl* sandGroupCtrl = nullptr;
    ConfigCtrl* configCtrl = nullptr;
    AudioComponent* audio = nullptr;

    engine::Vec2 beginPos;  // (x, -y) of the touch's start, in design units
    int32_t cur_x = 0;      // horizontal step last applied in this touch
    bool rotate = false;    // still a tap candidate
    bool beginMoveX = false;
    bool beginMoveY = false;
    Stopwatch stopwatch;
    float offMove = 3;  // columns per horizontal step; a step is offMove * 6 design units
    float screenFix = 1;
    bool pauseInput = false;
    // Input permissions; the first-play guide switches them one by one.
    bool canMove = true;
    bool canRotate = true;
    bool canSpeedHigh = true;
    bool canSpeedMax = true;
    bool canHold = true;
    // The game screen's on-screen arrow buttons, held.
    bool virtualLeft = false;
    bool virtualRight = false;

    void Start() override;
    void UpdateScreenFix();
    // Touch polling: after every Update, before the UI gets this frame's touches.
    void LateUpdate() override;
    // The on-screen arrow keys, once per fixed step.
    void FixedUpdate() override;

    // One touch event in screen pixels (y up from the bottom edge).
    void HandleTouchBegin(float x, float y);
    void HandleTouchMove(float x, float y);
    void HandleTouchEnd(float x, float y);

    // The group commands of every way in (gestures, keys, the game screen's buttons and its
    // hold slot). Each does nothing while play waits or the guide's step forbids it, so no
    // way in gets round the tutorial.
    void MoveGroup(float columns);
    // Tells the guide of the turn first, as a tap does.
    void RotateGroup();
    // Fast fall while a swipe or the Down key is held; false when it was refused.
    bool SpeedUp();
    // The swipe or the key let go: the normal speed again.
    void SpeedUpEnd();
    // Drops the falling group at once (also the game screen's drop button).
    void quickDown();
    // Swaps the group with the hold slot; the guide hears of it only when the hold was made.
    void HoldGroup();
    // A button owns the finger: input stops at once and comes back a frame after release.
    void inputPause();
    void inputPauseResume();
    // Waits one frame, then clears pauseInput; started by whoever resumes input.
    engine::Routine ExecuteNextFrame();
    // Forgets any gesture in progress (after a clear, at a game start, at a game over).
    void resetInput();
    // End of the first-play guide: every gesture allowed again.
    void GuideFinish();

private:
    bool Allowed(bool permission) const;
};
