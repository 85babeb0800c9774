// The wall clock of the tests that use the online services, unless a test sets its own: the
// embedded service's time and network time's device clock stand at one moment, so that no
// test depends on the day it runs.
#pragma once

#include <cstdint>
#include <functional>

namespace onlinetest {

// 2027-06-15 04:00:00 UTC: noon of 15 June in UTC+8, far from a day's turn.
inline constexpr int64_t kTestNowUtc = 1'813'032'000'000;

inline std::function<int64_t()> FixedClock(int64_t unixMs = kTestNowUtc) {
    return [unixMs] { return unixMs; };
}

}  // namespace onlinetest
