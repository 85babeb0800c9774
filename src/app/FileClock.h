// The wall clock of a test server (`sandwell server --clock-file FILE`): the UTC time written
// in FILE (as 2027-01-02T15:59:30Z), running on in real time from the moment the file was
// last written, so that a script sets the day each of its runs plays on. Without a readable
// time in the file it is the machine's clock. Thread-safe.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

class FileClock {
public:
    explicit FileClock(std::string path) : path_(std::move(path)) {}

    // Milliseconds since 1970 UTC.
    int64_t Now();

private:
    std::mutex mutex_;
    std::string path_;
    std::string stamp_;  // what the file held and when it was written, as last read
    int64_t baseMs_ = 0;
    bool set_ = false;
    std::chrono::steady_clock::time_point since_;
};
