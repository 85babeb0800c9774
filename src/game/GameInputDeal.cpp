#include "game/GameInputDeal.h"

#include <algorithm>
#include <cmath>

#include "game/GameLogicMain.h"
#include "game/SandGroupCtrl.h"
#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "services/AudioComponent.h"
#include "services/ConfigCtrl.h"
#include "services/HapitcManager.h"
#include "services/NotificationCenter.h"

namespace {

// Truncation toward zero that stays defined for any finger position (huge, infinite, NaN).
int32_t Truncate(float v) {
    // Tested first because std::clamp would hand NaN through, and casting it to an integer is
    // undefined.
    if (std::isnan(v)) return 0;
    return static_cast<int32_t>(std::clamp(v, -1e6f, 1e6f));
}

constexpr float kDesignWidth = 750;
constexpr int32_t kSwipeDownSteps = 10;      // fall steps of 6 units before a swipe counts
constexpr int64_t kTapMilliseconds = 200;    // a tap that turns the group is shorter
constexpr int64_t kFlickMilliseconds = 300;  // a swipe that drops the group is shorter
constexpr float kArrowColumns = 2;           // per fixed step while an arrow key is held

}  // namespace

void GameInputDeal::Stopwatch::Restart() {
    running = true;
    startedAt = engine::Time::realtimeSinceStartup;
    elapsed = 0;
}

void GameInputDeal::Stopwatch::Stop() {
    // A repeated stop keeps the first measured duration instead of stretching it.
    if (!running) return;
    elapsed = engine::Time::realtimeSinceStartup - startedAt;
    running = false;
}

int64_t GameInputDeal::Stopwatch::ElapsedMilliseconds() const {
    const double seconds = running ? engine::Time::realtimeSinceStartup - startedAt : elapsed;
    return static_cast<int64_t>(seconds * 1000.0);
}

void GameInputDeal::Start() { UpdateScreenFix(); }

// Design units follow the screen's width, which changes when a desktop window is resized.
void GameInputDeal::UpdateScreenFix() {
    const int width = scene().camera().screenWidth;
    // A width of zero keeps the last factor and avoids a division by zero. A screen 1500 pixels
    // wide gives 0.5.
    if (width > 0) screenFix = kDesignWidth / static_cast<float>(width);
}

void GameInputDeal::LateUpdate() {
    UpdateScreenFix();
    if (pauseInput) {
        resetInput();
        return;
    }
    const engine::Input& input = scene().input();
    // A lift skipped here never reaches HandleTouchEnd, so its flags stay set until resetInput or
    // a later lift.
    if (!logic->IsGameRun() || input.touchCount() == 0 || configCtrl->virtualKey) return;
    // All fingers share the one gesture.
    for (const engine::Touch& touch : input.touches()) {
        const float x = touch.position.x, y = touch.position.y;
        switch (touch.phase) {
            case engine::TouchPhase::Ended:
                HandleTouchEnd(x, y);
                break;
            case engine::TouchPhase::Moved:
                HandleTouchMove(x, y);
                break;
            case engine::TouchPhase::Began:
                HandleTouchBegin(x, y);
                break;
            case engine::TouchPhase::Stationary:
            case engine::TouchPhase::Cancelled:
                break;
        }
    }
}

void GameInputDeal::FixedUpdate() {
    if (pauseInput) {
        resetInput();
        return;
    }
    if (!logic->IsGameRun() || !configCtrl->virtualKey) return;
    if (virtualLeft) MoveGroup(-kArrowColumns);
    if (virtualRight) MoveGroup(kArrowColumns);
}

void GameInputDeal::HandleTouchBegin(float x, float y) {
    cur_x = 0;
    // y is negated so that a finger moving down gives a growing value.
    beginPos = {x * screenFix, -y * screenFix};
    rotate = true;
    stopwatch.Restart();
}

void GameInputDeal::HandleTouchMove(float x, float y) {
    if (!beginMoveY) {
        const int32_t step = Truncate((x * screenFix - beginPos.x) / (offMove * 6));
        if (step != cur_x) {
            // A single step right after the touch began may be a shaky tap: a drag needs two.
            if (std::abs(static_cast<int64_t>(step) - cur_x) >= 2) {
                rotate = false;
                beginMoveX = true;
            }
            if (beginMoveX && canMove) {
                MoveGroup(offMove * static_cast<float>(step - cur_x));
                cur_x = step;
            }
        }
    }
    if (!beginMoveX) {
        const int32_t fall = Truncate((-y * screenFix - beginPos.y) / 6);
        if (fall > kSwipeDownSteps) {
            beginMoveY = true;
            SpeedUp();
            rotate = false;
        }
    }
}

void GameInputDeal::HandleTouchEnd(float, float) {
    stopwatch.Stop();
    const int64_t duration = stopwatch.ElapsedMilliseconds();
    if (canSpeedMax && beginMoveY) {
        SpeedUpEnd();
        if (!sandGroupCtrl->newCreate && duration < kFlickMilliseconds) quickDown();
    }
    if (rotate && duration < kTapMilliseconds) RotateGroup();
    beginMoveX = false;
    beginMoveY = false;
}

bool GameInputDeal::Allowed(bool permission) const {
    return permission && logic->IsGameRun();
}

void GameInputDeal::MoveGroup(float columns) {
    if (Allowed(canMove)) sandGroupCtrl->GroupMoveBy({columns, 0, 0});
}

void GameInputDeal::RotateGroup() {
    if (!Allowed(canRotate)) return;
    NotificationCenter::Get().PostDispatchEvent(ENotificationMsgType::EGuidePos);
    sandGroupCtrl->RotateGroup(true);
}

bool GameInputDeal::SpeedUp() {
    if (!Allowed(canSpeedHigh)) return false;
    logic->CreateMit();
    sandGroupCtrl->SetHighSpeed();
    return true;
}

// Play may have been paused since the speed-up began; the normal speed comes back all the same.
void GameInputDeal::SpeedUpEnd() {
    if (canSpeedMax) sandGroupCtrl->SetNormalSpeed();
}

void GameInputDeal::HoldGroup() {
    if (!Allowed(canHold)) return;
    const bool before = sandGroupCtrl->newHold;
    sandGroupCtrl->HoldGroup();
    // Only a hold that was made moves the guide on: a refused or failed one is no hold.
    if (!before && sandGroupCtrl->newHold)
        NotificationCenter::Get().PostDispatchEvent(ENotificationMsgType::EGuidePos);
}

void GameInputDeal::quickDown() {
    if (!Allowed(canSpeedMax)) return;
    if (audio) audio->PlayAudio("event:/fall");
    if (engine::Application::IsIPhone()) HapitcManager::PlayEmphasis(1, 0);
    logic->CreateMit();
    sandGroupCtrl->speed = 1000;
}

void GameInputDeal::inputPause() {
    pauseInput = true;
}

void GameInputDeal::inputPauseResume() {
    StartRoutine(ExecuteNextFrame());
}

engine::Routine GameInputDeal::ExecuteNextFrame() {
    // Keeps pauseInput set through the current frame, so the finger leaving the button is not read
    // as a gesture.
    co_await engine::NextFrame{};
    pauseInput = false;
}

// Leaves rotate, beginPos and cur_x alone; the next HandleTouchBegin sets them.
void GameInputDeal::resetInput() {
    beginMoveX = false;
    beginMoveY = false;
    stopwatch.Stop();
}

void GameInputDeal::GuideFinish() {
    canMove = true;
    canRotate = true;
    canSpeedHigh = true;
    canSpeedMax = true;
    canHold = true;
}
