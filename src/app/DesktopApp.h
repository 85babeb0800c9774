// `sandwell` with no tool name: the game in a window. The left mouse button is finger 0;
// the keys do what the on-screen buttons do. Exits 1 (naming `sandwell play`) where no
// display can be opened.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "app/FrameGate.h"
#include "app/WellView.h"
#include "platform/engine/Input.h"
#include "platform/engine/Math.h"

namespace engine {
class Renderer;
}
class GameWorld;

int RunDesktop(const std::vector<std::string>& args);

// The frame loop of the window: SDL events to game commands and touches, one game step and
// one drawing a frame, and a sleep while nothing is under way (FrameGate). Real time runs on
// the machine's monotonic clock, also while the loop sleeps.
class DesktopApp {
public:
    DesktopApp(GameWorld& world, engine::Renderer& renderer);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Runs the start-up, then frames until the window is closed; the exit code.
    int Run();
    // The two halves of Run: the start-up (false, with a message, when it stopped), and the
    // frames until the window is closed.
    bool StartUp();
    int Loop();
    // Frames stepped and drawn so far.
    long framesDrawn() const { return framesDrawn_; }

private:
    void SyncScreenSize();
    void TogglePause();
    bool HandleEvents();  // false when the window was closed
    void OnKey(const SDL_KeyboardEvent& key, bool down);
    void OnMouse(float x, float y, engine::TouchPhase phase);
    void RepeatMoves(float dt);
    void MoveGroup(int dir);
    bool Playing() const;
    // The phone area in output pixels, where the ad network draws and takes its taps.
    engine::Rect AdArea() const;
    // A touch for the game, unless the ad network takes it (its video, its banner).
    void Touch(const engine::Touch& touch);
    // Seconds to sleep before the next frame; 0: step one now.
    double WaitBeforeFrame();

    GameWorld& world_;
    engine::Renderer& renderer_;
    WellView view_;
    FrameGate gate_;
    bool changed_ = true;
    bool drawStep_ = true;  // this step of the frame draws it
    long framesDrawn_ = 0;
    int heldDir_ = 0;  // -1 left, +1 right, 0 none
    bool fastHeld_ = false;  // Down is held and sped the group up
    float repeatIn_ = 0;
    bool fingerDown_ = false;
    bool fingerMoved_ = false;
    engine::Vec2 fingerPos_;
};
