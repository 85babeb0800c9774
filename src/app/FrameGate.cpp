#include "app/FrameGate.h"

#include <algorithm>

#include "app/GameWorld.h"
#include "game/GameLogicMain.h"
#include "platform/engine/MainThread.h"

namespace {

// The ad network's clock moves only in stepped frames: a load, a clip or an event still to
// be handed over waits for them.
bool AdsUnderWay(const GameWorld& world) {
    if (!world.adSdk) return false;
    const ads::AdSdk& sdk = *world.adSdk;
    return sdk.queuedCount() > 0 || sdk.video().showing() || sdk.video().loading() ||
           sdk.banner().state() == ads::Banner::State::Loading;
}

bool UnderWay(GameWorld& world) {
    // The game plays, or its clear pause runs; a screen holds it otherwise (the pause menu,
    // a dialog, the end of a game, the menu).
    if (!world.logic->gameUIPause) return true;
    // Timed routines and tweens run on game time, which only stepped frames advance.
    if (world.scene.routines().RunningCount() > 0 || world.scene.tweens().ActiveCount() > 0) return true;
    if (engine::MainThread::PendingCount() > 0) return true;
    if (world.account.Busy() || world.account.loadingShown) return true;
    // A focused field's caret blinks and a flicked list coasts, both on UI time.
    if (world.ui.focusedInput() || world.ui.Ticking()) return true;
    return AdsUnderWay(world);
}

}  // namespace

double FrameGate::DueIn(GameWorld& world) {
    if (UnderWay(world)) return 0;
    const auto refresh = world.account.TimeRefreshDue();
    if (!refresh) return kNever;
    return std::max(0.0, *refresh - world.scene.RealtimeNow());
}

double FrameGate::WaitBeforeFrame(double dueIn, bool changed) {
    if (dueIn <= 0) {
        idleDrawn_ = false;
        return 0;
    }
    // At rest one frame shows the state the game came to rest in, or the change an event
    // made to it; then the picture stays until the next change or timer.
    if (idleDrawn_ && !changed) return dueIn;
    idleDrawn_ = true;
    return 0;
}
