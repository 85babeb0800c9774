/*
 * Holds, per operation, how many coming calls shall fail or lose their answers and how long
 * answers are delayed. Tests set these values and the client uses them up, with one mutex guarding
 * all three arrays.
 */
#include "platform/backend/TestHooks.h"

#include <algorithm>

namespace backend {

void TestHooks::FailNext(Operation op, int count) {
    std::lock_guard lock(mutex_);
    // A new count replaces what was left instead of adding to it, and a negative one becomes 0.
    failures_[static_cast<size_t>(op)] = std::max(0, count);
}

void TestHooks::LoseNextAnswers(Operation op, int count) {
    std::lock_guard lock(mutex_);
    lostAnswers_[static_cast<size_t>(op)] = std::max(0, count);
}

void TestHooks::Delay(Operation op, double seconds) {
    std::lock_guard lock(mutex_);
    delays_[static_cast<size_t>(op)] = std::max(0.0, seconds);
}

void TestHooks::Clear() {
    std::lock_guard lock(mutex_);
    failures_.fill(0);
    lostAnswers_.fill(0);
    delays_.fill(0);
}

bool TestHooks::Take(std::array<int, kOperationCount>& counts, Operation op) {
    std::lock_guard lock(mutex_);
    // Test and decrement share one lock, so two threads cannot both take the last count.
    int& left = counts[static_cast<size_t>(op)];
    if (left == 0) return false;
    --left;
    return true;
}

bool TestHooks::TakeFailure(Operation op) { return Take(failures_, op); }

bool TestHooks::TakeLostAnswer(Operation op) { return Take(lostAnswers_, op); }

double TestHooks::DelayOf(Operation op) {
    std::lock_guard lock(mutex_);
    return delays_[static_cast<size_t>(op)];
}

}  // namespace backend
