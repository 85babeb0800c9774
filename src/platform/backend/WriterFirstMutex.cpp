/*
 * Wraps a pthread read-write lock that prefers waiting writers, under the method names that
 * std::unique_lock and std::shared_lock call. Blocking calls throw on failure, while the try calls
 * return false.
 */
#include "platform/backend/WriterFirstMutex.h"

#include <system_error>

namespace backend {

namespace {

// pthread functions return the error number instead of setting errno, so rc goes straight into the
// exception.
void Check(int rc, const char* what) {
    if (rc != 0) throw std::system_error(rc, std::generic_category(), what);
}

}  // namespace

WriterFirstMutex::WriterFirstMutex() {
    pthread_rwlockattr_t attributes;
    pthread_rwlockattr_init(&attributes);
    // glibc's default lets new readers pass a waiting writer.
    pthread_rwlockattr_setkind_np(&attributes, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
    const int rc = pthread_rwlock_init(&lock_, &attributes);
    pthread_rwlockattr_destroy(&attributes);
    // Checked only after the attributes are destroyed, so a throw does not leave them behind.
    Check(rc, "pthread_rwlock_init");
}

WriterFirstMutex::~WriterFirstMutex() { pthread_rwlock_destroy(&lock_); }

void WriterFirstMutex::lock() { Check(pthread_rwlock_wrlock(&lock_), "pthread_rwlock_wrlock"); }
bool WriterFirstMutex::try_lock() { return pthread_rwlock_trywrlock(&lock_) == 0; }
void WriterFirstMutex::unlock() { pthread_rwlock_unlock(&lock_); }
void WriterFirstMutex::lock_shared() { Check(pthread_rwlock_rdlock(&lock_), "pthread_rwlock_rdlock"); }
bool WriterFirstMutex::try_lock_shared() { return pthread_rwlock_tryrdlock(&lock_) == 0; }
void WriterFirstMutex::unlock_shared() { pthread_rwlock_unlock(&lock_); }

}  // namespace backend
