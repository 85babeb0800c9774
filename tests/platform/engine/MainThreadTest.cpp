/*
 * Posts work to the MainThread queue from worker threads and from the test's own thread, and
 * checks when Drain runs it and when the wake hook fires. The queue and the hook are shared by the
 * whole process, so each test drains first, and the last one clears its hook.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/engine/MainThread.h"

namespace engine {
namespace {

TEST(MainThread, WorkPostedFromThreadsRunsAtTheDrainInPostingOrder) {
    MainThread::Drain();  // start from an empty queue
    constexpr int kThreads = 4, kEach = 500;
    // Posted work writes here only during Drain, on the test's thread, so the vectors need no
    // lock.
    std::vector<std::vector<int>> ran(kThreads);
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([t, &ran] {
            for (int i = 0; i < kEach; ++i) MainThread::Post([t, i, &ran] { ran[t].push_back(i); });
        });
    // Only after the joins is every post made, so the count is exactly 4 * 500 = 2000.
    for (std::thread& w : workers) w.join();
    EXPECT_EQ(MainThread::PendingCount(), static_cast<size_t>(kThreads * kEach));
    for (const auto& r : ran) EXPECT_TRUE(r.empty());  // nothing runs before the drain

    MainThread::Drain();
    EXPECT_EQ(MainThread::PendingCount(), 0u);
    for (const auto& r : ran) {
        ASSERT_EQ(r.size(), static_cast<size_t>(kEach));
        // Order is checked within each thread; how the threads interleave is left open.
        for (int i = 0; i < kEach; ++i) EXPECT_EQ(r[i], i);
    }
}

TEST(MainThread, WorkPostedWhileDrainingWaitsForTheNextDrain) {
    MainThread::Drain();
    int runs = 0;
    MainThread::Post([&] {
        ++runs;
        MainThread::Post([&] { ++runs; });
    });
    MainThread::Drain();
    EXPECT_EQ(runs, 1);
    MainThread::Drain();
    EXPECT_EQ(runs, 2);
}

// A loop asleep between frames is woken by every post, on the posting thread.
TEST(MainThread, EveryPostCallsTheWakeHook) {
    MainThread::Drain();
    // Atomic because the hook runs on the worker while the count is read here.
    std::atomic<int> wakes = 0;
    MainThread::SetWakeHook([&] { ++wakes; });
    std::thread worker([] {
        MainThread::Post([] {});
        MainThread::Post([] {});
    });
    worker.join();
    EXPECT_EQ(wakes, 2);
    // The hook refers to the local wakes, so it must be gone before this test returns.
    MainThread::SetWakeHook({});
    MainThread::Post([] {});
    EXPECT_EQ(wakes, 2);
    MainThread::Drain();
}

}  // namespace
}  // namespace engine
