/*
 * Runs one thread that takes events off a locked queue and hands them to the callback in posting
 * order, signalling idle_ whenever the queue runs dry so that waiters can go on.
 */
#include "platform/ads/EventDelivery.h"

#include <utility>

namespace ads {

EventDelivery::EventDelivery(std::function<void(const AdEvent&)> deliver)
    : deliver_(std::move(deliver)), thread_([this] { Run(); }) {}

EventDelivery::~EventDelivery() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void EventDelivery::Post(std::vector<AdEvent> events) {
    if (events.empty()) return;
    {
        std::lock_guard lock(mutex_);
        for (AdEvent& e : events) queue_.push_back(std::move(e));
    }
    wake_.notify_one();
}

void EventDelivery::WaitUntilDelivered() {
    if (std::this_thread::get_id() == thread_.get_id()) return;
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return (queue_.empty() && !busy_) || stopping_; });
}

uint64_t EventDelivery::deliveredCount() const {
    std::lock_guard lock(mutex_);
    return delivered_;
}

void EventDelivery::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return !queue_.empty() || stopping_; });
        if (stopping_) break;
        AdEvent event = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        // Unlocked during the callback, so a handler can post more events without deadlock.
        // Meanwhile busy_ tells waiters that an event is still in progress although the queue may
        // already be empty.
        lock.unlock();
        deliver_(event);
        lock.lock();
        busy_ = false;
        ++delivered_;
        if (queue_.empty()) idle_.notify_all();
    }
    idle_.notify_all();
}

}  // namespace ads
