/*
 * Post queues jobs in a map sorted by due time, and the thread sleeps until the first is due or a
 * notification arrives.
 */
#include "platform/backend/Worker.h"

namespace backend {

Worker::Worker() : thread_([this] { Loop(); }) {}

Worker::~Worker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void Worker::Post(Clock::time_point due, std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        // The running number keeps keys unique, so jobs due at the same instant do not displace
        // each other.
        jobs_.emplace(std::make_pair(due, posted_++), std::move(job));
    }
    wake_.notify_all();
}

void Worker::Loop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (jobs_.empty()) {
            wake_.wait(lock);
            continue;
        }
        const auto due = jobs_.begin()->first.first;
        if (Clock::now() < due) {
            wake_.wait_until(lock, due);
            continue;
        }
        std::function<void()> job = std::move(jobs_.begin()->second);
        jobs_.erase(jobs_.begin());
        // Running the job unlocked lets it call Post itself.
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace backend
