// The wall clock of a scripted run (`sandwell play --clock TIME`): it starts at TIME and
// moves only by the time the script steps, so that a run sees the same dates on any day it
// is made. The embedded service reads it on its worker thread while the frames advance it.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>

class ScriptClock {
public:
    explicit ScriptClock(int64_t startUnixMs) : startMs_(startUnixMs) {}

    // Milliseconds since 1970 UTC.
    int64_t Now() const { return startMs_ + elapsedUs_.load(std::memory_order_relaxed) / 1000; }
    void Advance(float seconds);

    // A UTC time written as 2027-01-02T15:59:30Z (years 1970 to 9999), as ms since 1970, or
    // nullopt for anything else.
    static std::optional<int64_t> Parse(std::string_view text);

private:
    const int64_t startMs_;
    std::atomic<int64_t> elapsedUs_{0};
};
