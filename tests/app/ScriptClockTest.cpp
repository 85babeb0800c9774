// The wall clock of a scripted run: the UTC times `play --clock` takes, and the clock moving
// by the frames stepped only.
#include "app/ScriptClock.h"

#include <gtest/gtest.h>

#include "online/DateTime.h"

namespace {

int64_t UnixMs(const DateTime& t) { return t.TotalMilliseconds() - DateTime::kUnixEpochMs; }

TEST(ScriptClock, TakesUtcTimesInTheIsoFormOnly) {
    EXPECT_EQ(ScriptClock::Parse("2027-01-02T15:59:30Z"), UnixMs({2027, 1, 2, 15, 59, 30}));
    EXPECT_EQ(ScriptClock::Parse("2028-02-29T16:00:00Z"), UnixMs({2028, 2, 29, 16}));
    EXPECT_EQ(ScriptClock::Parse("1970-01-01T00:00:00Z"), 0);
    for (const char* text : {"2027-01-02", "2027-01-02T15:59:30", "2027-01-02 15:59:30Z", "2027-01-02T15:59Z",
                             "2027-1-02T15:59:30Z", "2027-01-02T15:59:30.5Z", "2027-01-02T15:59:30+08:00",
                             "2027-02-29T00:00:00Z", "2027-13-01T00:00:00Z", "2027-01-02T24:00:00Z",
                             "1969-12-31T23:59:59Z", " 2027-01-02T15:59:30Z", "now", ""})
        EXPECT_EQ(ScriptClock::Parse(text), std::nullopt) << text;
}

TEST(ScriptClock, MovesByTheTimeStepped) {
    ScriptClock clock(UnixMs({2028, 2, 29, 15, 59, 30}));
    EXPECT_EQ(clock.Now(), UnixMs({2028, 2, 29, 15, 59, 30}));
    for (int frame = 0; frame < 60 * 60; ++frame) clock.Advance(1.0f / 60.0f);
    // A minute of frames of 1/60 s (as floats, a little longer each): past the turn of the day
    // in UTC+8.
    EXPECT_NEAR(static_cast<double>(clock.Now() - UnixMs({2028, 2, 29, 16, 0, 30})), 0.0, 5.0);
}

}  // namespace
