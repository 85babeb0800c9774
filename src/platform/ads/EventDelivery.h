// The ad layer's delivery thread. Events are handed over in batches and delivered one by one,
// in order, on this thread: like a real ad network's callbacks, they never run on the
// caller's thread. Tests and headless tools wait for everything handed over to be delivered,
// so scripted runs come out the same every time.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ads/AdEvent.h"

namespace ads {

class EventDelivery {
public:
    explicit EventDelivery(std::function<void(const AdEvent&)> deliver);
    // Stops the thread; events not yet delivered are dropped.
    ~EventDelivery();
    EventDelivery(const EventDelivery&) = delete;
    EventDelivery& operator=(const EventDelivery&) = delete;

    void Post(std::vector<AdEvent> events);
    // Blocks until every event posted so far has been delivered. On the delivery thread
    // itself (a handler waiting) it returns at once.
    void WaitUntilDelivered();

    std::thread::id threadId() const { return thread_.get_id(); }
    uint64_t deliveredCount() const;

private:
    void Run();

    std::function<void(const AdEvent&)> deliver_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<AdEvent> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    uint64_t delivered_ = 0;
    std::thread thread_;  // last: it starts once everything above exists
};

}  // namespace ads
