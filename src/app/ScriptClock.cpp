/*
 * Counts stepped time in whole microseconds, and accepts a UTC text by its exact shape first and
 * its calendar second.
 */
#include "app/ScriptClock.h"

#include <cmath>
#include <string>

#include "online/DateTime.h"
#include "online/DateTimeText.h"

void ScriptClock::Advance(float seconds) {
    // Rounding to microseconds keeps short steps from vanishing: a frame of 1/60 s adds 16667,
    // where whole milliseconds would drift noticeably.
    elapsedUs_.fetch_add(std::llround(static_cast<double>(seconds) * 1e6), std::memory_order_relaxed);
}

std::optional<int64_t> ScriptClock::Parse(std::string_view text) {
    static constexpr std::string_view kForm = "dddd-dd-ddTdd:dd:ddZ";
    if (text.size() != kForm.size()) return std::nullopt;
    for (size_t i = 0; i < kForm.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kForm[i] == 'd' ? !digit : text[i] != kForm[i]) return std::nullopt;
    }
    // The calendar check (no 30 February) is the date reader's.
    const std::optional<DateTime> t = DateTimeText::Parse(text.substr(0, text.size() - 1));
    if (!t || t->year < 1970) return std::nullopt;
    return t->TotalMilliseconds() - DateTime::kUnixEpochMs;
}
