// A readers-writer lock that lets a waiting writer in before any reader that comes after it,
// so that a stream of overlapping reads never keeps a change waiting. It meets the standard's
// SharedMutex requirements: use it with std::unique_lock and std::shared_lock.
#pragma once

#include <pthread.h>

namespace backend {

class WriterFirstMutex {
public:
    WriterFirstMutex();
    ~WriterFirstMutex();
    WriterFirstMutex(const WriterFirstMutex&) = delete;
    WriterFirstMutex& operator=(const WriterFirstMutex&) = delete;

    void lock();
    bool try_lock();
    void unlock();
    void lock_shared();
    bool try_lock_shared();
    void unlock_shared();

private:
    pthread_rwlock_t lock_;
};

}  // namespace backend
