/*
 * Tells the time in milliseconds from a start written in a small file, counted on from the call
 * that first saw it, or from the system clock while none parses.
 */
#include "app/FileClock.h"

#include <sys/stat.h>

#include <fstream>
#include <optional>

#include "app/ScriptClock.h"

namespace {

int64_t SystemMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

int64_t FileClock::Now() {
    std::lock_guard lock(mutex_);
    struct stat info {};
    std::string text;
    // The type is tested before opening, since opening a pipe could block; 256 bytes or more reads
    // as empty text.
    if (::stat(path_.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size < 256) {
        std::ifstream in(path_);
        std::getline(in, text);
    }
    // A file written again restarts the clock, even with the same time in it.
    const std::string stamp = text + "@" + std::to_string(info.st_mtim.tv_sec) + "." +
                              std::to_string(info.st_mtim.tv_nsec);
    if (stamp != stamp_) {
        stamp_ = stamp;
        const std::optional<int64_t> start = ScriptClock::Parse(text);
        set_ = start.has_value();
        baseMs_ = start.value_or(0);
        since_ = std::chrono::steady_clock::now();
    }
    if (!set_) return SystemMs();
    // Steady time ignores changes to the system clock: a start of 5000 first seen 200 ms ago gives
    // 5200.
    const auto ran = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - since_);
    return baseMs_ + ran.count();
}
