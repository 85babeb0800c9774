#include "app/FrameGate.h"

#include <algorithm>

#include "app/GameWorld.h"
#include "game/GameLogicMain.h"
#include "platform/engine/MainThread.h"
#include "services/ConfigCtrl.h"

namespace {

// The ad network's clock moves only in stepped frames: a load, a clip or an event still to
// be handed over waits for them.
bool AdsUnderWay(const GameWorld& world) {
    if (!world.adSdk) return false;
    const ads::AdSdk& sdk = *world.adSdk;
    return sdk.queuedCount() > 0 || sdk.video().showing() || sdk.video().loading() ||
           sdk.banner().state() == ads::Banner::State::Loading;
}

// Work whose frames cannot wait (decorations aside).
bool UnderWay(GameWorld& world) {
    // The game plays, or its clear pause runs; a screen holds it otherwise (the pause menu,
    // a dialog, the end of a game, the menu).
    if (!world.logic->gameUIPause) return true;
    // Timed routines and tweens run on game time, which only stepped frames advance.
    const engine::TweenRunner& tweens = world.scene.tweens();
    if (world.scene.routines().RunningCount() > 0 || tweens.ActiveCount() > tweens.DecorationCount()) return true;
    if (engine::MainThread::PendingCount() > 0) return true;
    if (world.account.Busy() || world.account.loadingShown) return true;
    // A focused field's caret blinks and a flicked list coasts, both on UI time.
    if (world.ui.focusedInput() || world.ui.Ticking()) return true;
    return AdsUnderWay(world);
}

}  // namespace

bool FrameGate::BatterySaver(const GameWorld& world) {
    return world.config && world.config->batterySaver;
}

FrameGate::Need FrameGate::NeedOf(GameWorld& world, bool batterySaver) {
    if (UnderWay(world)) return {0, batterySaver};
    if (world.scene.tweens().DecorationCount() > 0) return {0, true};
    const auto refresh = world.account.TimeRefreshDue();
    if (!refresh) return {kNever, false};
    return {std::max(0.0, *refresh - world.scene.RealtimeNow()), false};
}

double FrameGate::WaitBeforeFrame(Need need, bool changed, double now) {
    if (need.dueIn <= 0) {
        idleDrawn_ = false;
        slowFrame_ = need.slow;
        if (!need.slow) return 0;
        if (now < nextSlowFrame_) return nextSlowFrame_ - now;
        // On a steady grid, so that the frames keep in step with the display's; a loop that
        // fell behind starts a new one.
        nextSlowFrame_ = now - nextSlowFrame_ < kSlowFrame ? nextSlowFrame_ + kSlowFrame : now + kSlowFrame;
        return 0;
    }
    slowFrame_ = false;
    // At rest one frame shows the state the game came to rest in, or the change an event
    // made to it; then the picture stays until the next change or timer.
    if (idleDrawn_ && !changed) return need.dueIn;
    idleDrawn_ = true;
    return 0;
}
