// Completions posted by worker threads, run on the main thread when the frame drains them.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThread {
public:
    // Thread-safe.
    static void Post(std::function<void()> work);
    // Main thread only: runs everything posted so far, in posting order. Work posted while
    // draining runs at the next drain.
    static void Drain();
    static size_t PendingCount();

private:
    static std::mutex& Mutex();
    static std::vector<std::function<void()>>& Queue();
};

}  // namespace engine
