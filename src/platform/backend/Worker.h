// One worker thread running jobs when they fall due, in order of due time, then of posting.
// Destroying it stops the thread; jobs not yet run are dropped.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace backend {

class Worker {
public:
    using Clock = std::chrono::steady_clock;
    Worker();
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void Post(Clock::time_point due, std::function<void()> job);

private:
    void Loop();
    std::mutex mutex_;
    std::condition_variable wake_;
    std::map<std::pair<Clock::time_point, uint64_t>, std::function<void()>> jobs_;
    uint64_t posted_ = 0;
    bool stopping_ = false;
    std::thread thread_;  // last: starts after the rest is ready
};

}  // namespace backend
