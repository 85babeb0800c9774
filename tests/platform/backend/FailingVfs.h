// SQLite's own file system for tests, with the faults a test asks for: a full disk, a
// read-only folder, or a kill in the middle of a write. While an instance lives it is the
// process's default file system, so the service under test uses it unchanged.
#pragma once

#include <atomic>

struct sqlite3_vfs;

namespace backendtest {

class FailingVfs {
public:
    enum class Fault {
        None,
        FullDisk,        // writes fail with SQLITE_FULL, the write-ahead index cannot grow
        ReadOnlyFolder,  // no new file can be made beside the database
    };
    FailingVfs();
    ~FailingVfs();
    FailingVfs(const FailingVfs&) = delete;
    FailingVfs& operator=(const FailingVfs&) = delete;

    void Set(Fault fault) { fault_ = fault; }
    Fault fault() const { return fault_; }
    // The process ends (as if killed) at its `n`-th write from now; 0: never.
    void KillAtWrite(int n) { killCountdown_ = n; }
    // Called at each write: true when this is the write the process ends at.
    bool KillsAtThisWrite() { return killCountdown_ > 0 && --killCountdown_ == 0; }

    static FailingVfs* active;  // the instance that is the default, if any

private:
    std::atomic<Fault> fault_{Fault::None};
    std::atomic<int> killCountdown_{0};
    sqlite3_vfs* real_;
    sqlite3_vfs* shim_;
};

}  // namespace backendtest
