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
    // Called on the posting thread after every Post, so that a main loop asleep between
    // frames wakes for the work (the window pushes an event). Runs under the queue's lock:
    // it must not post. Empty: nothing is called.
    static void SetWakeHook(std::function<void()> wake);

private:
    static std::mutex& Mutex();
    static std::vector<std::function<void()>>& Queue();
    static std::function<void()>& Wake();
};

}  // namespace engine
