// The operation made of several backend requests that completes once all have finished.
// Only one runs at a time (the callers chain their flows). Its sub-requests finish through
// FinishOf with the generation they began in, so that a late finish of an earlier compound
// operation cannot count towards a later one.
#pragma once

#include <cstdint>
#include <functional>

#include "game/Config.h"

class CompoundWait {
public:
    using Callback = std::function<void(Config::ErrorCode)>;

    int32_t waitCount = 0;  // sub-requests still outstanding
    Callback waitCallBack;  // the completion, run once with Success

    // A compound operation begins: `count` sub-requests to wait for. Returns its generation.
    int Begin(int32_t count, Callback callBack);
    int generation() const { return generation_; }
    // One sub-request of the operation of `generation` has finished.
    void FinishOf(int generation);
    // One sub-request of the current operation has finished.
    void FinishCallBack();

private:
    int generation_ = 0;
};
