// A calendar date and time of day (proleptic Gregorian, no time zone attached), as the online
// code keeps the server and network times. Arithmetic goes through milliseconds counted from
// 0001-01-01 00:00:00.
#pragma once

#include <cstdint>

struct DateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int millisecond = 0;

    static constexpr int64_t kDayMs = 86'400'000;
    // 1970-01-01 00:00:00 counted from 0001-01-01.
    static constexpr int64_t kUnixEpochMs = 62'135'596'800'000;

    constexpr int64_t TotalMilliseconds() const {
        const int64_t days = DaysFromCivil(year, month, day) + 719'162;  // 0001-01-01 is day 0
        return days * kDayMs + ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
    }
    static constexpr DateTime FromTotalMilliseconds(int64_t ms) {
        int64_t days = ms / kDayMs, rest = ms % kDayMs;
        if (rest < 0) rest += kDayMs, --days;
        DateTime t;
        CivilFromDays(days - 719'162, t.year, t.month, t.day);
        t.hour = static_cast<int>(rest / 3'600'000);
        t.minute = static_cast<int>(rest / 60'000 % 60);
        t.second = static_cast<int>(rest / 1000 % 60);
        t.millisecond = static_cast<int>(rest % 1000);
        return t;
    }
    static constexpr DateTime FromUnixMilliseconds(int64_t ms) { return FromTotalMilliseconds(ms + kUnixEpochMs); }
    constexpr DateTime AddMilliseconds(int64_t ms) const { return FromTotalMilliseconds(TotalMilliseconds() + ms); }
    // The same day at 00:00:00.000.
    constexpr DateTime Date() const { return DateTime{year, month, day}; }

private:
    // Days since 1970-01-01 of a civil date, and back (H. Hinnant's algorithms).
    static constexpr int64_t DaysFromCivil(int64_t y, int m, int d) {
        y -= m <= 2;
        const int64_t era = (y >= 0 ? y : y - 399) / 400;
        const int64_t yoe = y - era * 400;
        const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146'097 + doe - 719'468;
    }
    static constexpr void CivilFromDays(int64_t z, int& y, int& m, int& d) {
        z += 719'468;
        const int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
        const int64_t doe = z - era * 146'097;
        const int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
        const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        const int64_t mp = (5 * doy + 2) / 153;
        d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
        m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
        y = static_cast<int>(yoe + era * 400 + (m <= 2));
    }
};
