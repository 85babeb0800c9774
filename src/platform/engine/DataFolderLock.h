// One program per data folder. Two programs that share one would each rewrite the
// preferences from their own stale copy and undo each other's files, so a program takes this
// lock before it touches anything in the folder and keeps it for its whole run.
//
// The lock is flock() on the file "lock" inside the folder (0600), which also names the
// holder ("1234 sandwell play") for the message of the program that finds the folder in use.
// The kernel lets go when the holder ends, however it ends: a killed program leaves no stale
// lock, only the last holder's name, which counts for nothing while no one holds the lock.
#pragma once

#include <string>

namespace engine {

class DataFolderLock {
public:
    static constexpr const char* kFileName = "lock";

    DataFolderLock() = default;
    ~DataFolderLock() { Release(); }
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock of the existing folder `folder` for the program `holder` ("sandwell",
    // "sandwell play"). False with `error` set when another program holds it ("the data folder
    // DIR is in use by sandwell play (pid 1234)") or it cannot be taken; nothing in the
    // folder has then changed (the lock file is made only where none is). In a folder this
    // program cannot write to and that holds no lock file, nothing can be lost: true, and
    // held() stays false.
    bool Take(const std::string& folder, const std::string& holder, std::string& error);
    void Release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace engine
