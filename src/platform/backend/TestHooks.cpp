/*
 * Holds a pending failure count and a delay per operation, in arrays indexed by the operation's
 * enum value and guarded by one mutex.
 */
#include "platform/backend/TestHooks.h"

#include <algorithm>

namespace backend {

void TestHooks::FailNext(Operation op, int count) {
    std::lock_guard lock(mutex_);
    failures_[static_cast<size_t>(op)] = std::max(0, count);
}

void TestHooks::Delay(Operation op, double seconds) {
    std::lock_guard lock(mutex_);
    delays_[static_cast<size_t>(op)] = std::max(0.0, seconds);
}

void TestHooks::Clear() {
    std::lock_guard lock(mutex_);
    failures_.fill(0);
    delays_.fill(0);
}

bool TestHooks::TakeFailure(Operation op) {
    std::lock_guard lock(mutex_);
    // Testing and decrementing under one lock keeps two threads from taking the same failure;
    // after FailNext(op, 2), two calls return true and the third false.
    int& left = failures_[static_cast<size_t>(op)];
    if (left == 0) return false;
    --left;
    return true;
}

double TestHooks::DelayOf(Operation op) {
    std::lock_guard lock(mutex_);
    return delays_[static_cast<size_t>(op)];
}

}  // namespace backend
