/*
 * Hands work from any thread to the main one through one locked queue. Queue, lock and wake hook
 * are function-local statics, built on first use, so Post does not depend on the order in which
 * globals are initialised.
 */
#include "platform/engine/MainThread.h"

namespace engine {

std::mutex& MainThread::Mutex() {
    static std::mutex m;
    return m;
}

std::vector<std::function<void()>>& MainThread::Queue() {
    static std::vector<std::function<void()>> q;
    return q;
}

std::function<void()>& MainThread::Wake() {
    static std::function<void()> wake;
    return wake;
}

void MainThread::Post(std::function<void()> work) {
    std::lock_guard lock(Mutex());
    Queue().push_back(std::move(work));
    if (Wake()) Wake()();
}

void MainThread::SetWakeHook(std::function<void()> wake) {
    std::lock_guard lock(Mutex());
    Wake() = std::move(wake);
}

void MainThread::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(Mutex());
        // Taking the whole batch first lets the work run without the lock; otherwise a callback
        // that posts would lock the same mutex twice.
        batch.swap(Queue());
    }
    for (auto& work : batch) work();
}

size_t MainThread::PendingCount() {
    std::lock_guard lock(Mutex());
    return Queue().size();
}

}  // namespace engine
