// The names and moves of the embedded service's files in its data folder:
//   backend.sqlite                  the live database (SQLite's -wal and -shm beside it)
//   backend.sqlite.copy-YYYYMMDD    the last good copy, taken that day (UTC)
//   backend.sqlite.damaged-STAMP    a damaged database, kept as it was found
//   backend.sqlite.tmp.PID.N        a new file being written, renamed into place once whole
//   backend.sqlite.lock             held while one program decides what the live file is
// No SQLite here: only files, so every step can say what it did to which file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace backend {

class ServiceFiles {
public:
    static constexpr const char* kFileName = "backend.sqlite";

    explicit ServiceFiles(const std::string& dataDir);
    const std::string& live() const { return live_; }
    bool LiveExists() const;

    struct Copy {
        std::string path;
        int day = 0;  // yyyymmdd, UTC
    };
    // The last good copy, if there is one (the latest day when a crash left two).
    std::optional<Copy> LastCopy() const;
    // Renames a complete temporary file to be the copy of the day `now` falls in, then
    // removes the older copies.
    bool PublishCopy(const std::string& temp, int64_t now, std::string& error) const;

    // A fresh temporary name beside the live file.
    std::string NewTempPath() const;
    // Removes a temporary file with SQLite's files beside it.
    static void RemoveTemp(const std::string& temp);
    // Removes the temporary files of processes that no longer run (a kill while seeding or
    // copying). Returns how many files were removed.
    int RemoveLeftovers() const;
    // Renames a complete temporary file to be the live one, unless another program put a
    // live file there first: then the temporary file is removed and false returned, with
    // `error` empty. False with `error` when the rename failed.
    bool PublishLive(const std::string& temp, std::string& error) const;
    // Moves the live file (and its write-ahead log) aside under a new name; nullopt with
    // `error` when it cannot be moved.
    std::optional<std::string> MoveAside(int64_t now, std::string& error) const;

    // Programs that share the folder (test accounts on one service) open, seed and replace
    // the live file one at a time, so that none takes another's new file for damage or moves
    // it aside. Held until the guard dies.
    class ChangeLock {
    public:
        explicit ChangeLock(int fd) : fd_(fd) {}
        ChangeLock(ChangeLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
        ChangeLock(const ChangeLock&) = delete;
        ChangeLock& operator=(const ChangeLock&) = delete;
        ChangeLock& operator=(ChangeLock&&) = delete;
        ~ChangeLock();

    private:
        int fd_;
    };
    // Waits a few seconds at most for another program's opening; nullopt with `error` then.
    std::optional<ChangeLock> LockChanges(std::string& error) const;

    // Flushes a file to the disk; false with errno set when that failed.
    static bool SyncFile(const std::string& path);
    // yyyymmdd of the UTC day `ms` falls in, and as "2024-02-25".
    static int DayOf(int64_t ms);
    static std::string DayText(int day);

private:
    std::string folder_;
    std::string live_;
};

}  // namespace backend
