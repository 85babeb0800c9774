/*
 * Counts down the sub-requests of one operation and runs its callback when the last one finishes.
 */
#include "online/CompoundWait.h"

#include <utility>

int CompoundWait::Begin(int32_t count, Callback callBack) {
    ++generation_;
    waitCount = count;
    waitCallBack = std::move(callBack);
    return generation_;
}

void CompoundWait::FinishOf(int generation) {
    if (generation == generation_) FinishCallBack();
}

void CompoundWait::FinishCallBack() {
    const int32_t before = waitCount--;
    if (before != 1 || !waitCallBack) return;
    // Emptied before the call, because done may Begin the next operation, whose callback must not
    // be cleared.
    Callback done = std::move(waitCallBack);
    waitCallBack = nullptr;
    done(Config::ErrorCode::Success);
}
