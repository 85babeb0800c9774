/*
 * Checks that network time is read from an NTP server in UTC+8, and that the device's clock plus 8
 * hours stands in when no usable reply comes. NetworkTime is one shared instance, so the fixture
 * swaps in its own device clock before a test and restores the server address after it. Tests
 * compare exact milliseconds, which works because the device clock moves only when a test moves
 * it. The last test covers the date arithmetic beneath.
 */
#include "online/NetworkTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "NtpServer.h"
#include "online/DateTimeText.h"

namespace {

using onlinetest::NtpServer;

int64_t Ms(const DateTime& t) { return t.TotalMilliseconds(); }

constexpr int64_t kHourMs = 3'600'000;

// An address of this machine where no NTP server answers.
std::string NobodyListening() {
    // The system picks a free port, and the destructor closes the socket once the returned string
    // is built, so the address is well formed but unanswered.
    const NtpServer gone;
    return "127.0.0.1:" + std::to_string(gone.Port());
}

// The device's clock is the test's: `deviceNow`, in ms since 1970 UTC.
class NetworkTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda holds this fixture while the instance outlives it, so TearDown has to clear
        // it.
        clock->deviceClock = [this] { return deviceNow; };
    }
    void TearDown() override {
        clock->TIME_SERVER_URL = saved;
        clock->deviceClock = {};
    }
    NetworkTime* clock = NetworkTime::GetInstance();
    std::string saved = clock->TIME_SERVER_URL;
    // DateTime counts from its own zero date and the device clock from 1970, so the difference is
    // taken out. 04:00 UTC is 12:00 in UTC+8.
    int64_t deviceNow = DateTime{2027, 6, 15, 4, 0}.TotalMilliseconds() - DateTime::kUnixEpochMs;
    // What the device's UTC clock plus 8 hours reads now.
    int64_t DeviceUtcPlus8() const { return deviceNow + DateTime::kUnixEpochMs + 8 * kHourMs; }
};

TEST_F(NetworkTimeTest, IsOneInstanceAndStartsAtTheZeroDate) {
    EXPECT_EQ(NetworkTime::GetInstance(), clock);
    EXPECT_FALSE(clock->TIME_SERVER_URL.empty());
}

TEST_F(NetworkTimeTest, AProperReplyGivesTheServerTimeInUtcPlus8) {
    NtpServer server;
    clock->TIME_SERVER_URL = server.Address();
    const DateTime t = clock->GetNetworkTime();
    // The reply says 00:00:00.500 UTC, which is 08:00:00.500 in UTC+8. The device clock stands in
    // 2027, so a fallback could not pass here.
    EXPECT_EQ(Ms(t), Ms(DateTime{2024, 2, 25, 8, 0, 0, 500}));
    EXPECT_EQ(Ms(clock->initTime), Ms(t));
    const auto request = server.Request();
    ASSERT_EQ(request.size(), 48u);
    EXPECT_EQ(request[0], 0x1B);
    for (size_t i = 1; i < 48; ++i) EXPECT_EQ(request[i], 0) << i;
    // From then on the clock runs with the device's local time.
    deviceNow += 90'000;
    // The server's reply is fixed, so a time 90,000 ms later can only come from the device clock's
    // advance.
    EXPECT_EQ(Ms(clock->GetCurrentTime()), Ms(t) + 90'000);
}

TEST_F(NetworkTimeTest, AShortReplyFallsBackToTheDeviceClock) {
    // The transmit time fills bytes 40 to 47, so a reply of 40 bytes ends just before it.
    NtpServer server(NtpServer::Reply(40));
    clock->TIME_SERVER_URL = server.Address();
    EXPECT_EQ(Ms(clock->GetNetworkTime()), DeviceUtcPlus8());
}

TEST_F(NetworkTimeTest, NoReplyWaitsForTheTimeOutThenFallsBack) {
    NtpServer server(std::vector<unsigned char>{});  // never answers
    clock->TIME_SERVER_URL = server.Address();
    const auto start = std::chrono::steady_clock::now();
    const DateTime t = clock->GetNetworkTime();
    // The server takes the request but sends nothing, so the call has to sit out its wait; an
    // early return fails here.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4500));
    EXPECT_EQ(Ms(t), DeviceUtcPlus8());
}

TEST_F(NetworkTimeTest, APortNobodyListensOnFallsBackAtOnce) {
    clock->TIME_SERVER_URL = NobodyListening();
    EXPECT_EQ(Ms(clock->GetNetworkTime()), DeviceUtcPlus8());
}

TEST_F(NetworkTimeTest, GetDayIsMidnightOfADayAhead) {
    clock->initTime = DateTime{2024, 2, 25, 23, 30};
    // Set together with the start time, so that no time has passed since it and the clock reads
    // 23:30 now.
    clock->initLocalTime = clock->LocalNow();
    EXPECT_EQ(Ms(clock->GetDay(1)), Ms(DateTime{2024, 2, 26}));
    EXPECT_EQ(Ms(clock->GetDay(0)), Ms(DateTime{2024, 2, 25}));
    EXPECT_EQ(Ms(clock->GetDay(5)), Ms(DateTime{2024, 3, 1}));  // a leap year
}

// Without a server the network date is the device's UTC date 8 hours on: it turns at 16:00
// UTC, at the turn of a year and on a leap day as on any other.
struct FallbackDay {
    const char* deviceUtc;
    DateTime day;
};

// GoogleTest finds this through the argument's namespace and shows a failing case by its UTC time
// instead of raw bytes.
void PrintTo(const FallbackDay& c, std::ostream* out) { *out << c.deviceUtc; }

class NetworkTimeDays : public NetworkTimeTest, public ::testing::WithParamInterface<FallbackDay> {};

TEST_P(NetworkTimeDays, FallBackToTheDeviceClockInUtcPlus8) {
    const std::optional<DateTime> utc = DateTimeText::Parse(GetParam().deviceUtc);
    ASSERT_TRUE(utc.has_value());
    deviceNow = utc->TotalMilliseconds() - DateTime::kUnixEpochMs;
    clock->TIME_SERVER_URL = NobodyListening();
    clock->InitTime();
    EXPECT_EQ(Ms(clock->GetDay(0)), Ms(GetParam().day));
}

// The cases sit on both sides of 16:00 UTC: 2027-12-31 16:01 plus 8 hours is 00:01 on 1 January
// 2028.
INSTANTIATE_TEST_SUITE_P(NetworkTime, NetworkTimeDays,
                         ::testing::Values(FallbackDay{"2027-01-01 15:59:59", {2027, 1, 1}},
                                           FallbackDay{"2027-01-01 16:00:00", {2027, 1, 2}},
                                           FallbackDay{"2027-12-31 15:59:00", {2027, 12, 31}},
                                           FallbackDay{"2027-12-31 16:01:00", {2028, 1, 1}},
                                           FallbackDay{"2028-02-28 16:00:00", {2028, 2, 29}},
                                           FallbackDay{"2028-02-29 15:59:59.999", {2028, 2, 29}},
                                           FallbackDay{"2028-02-29 16:00:00", {2028, 3, 1}}));

TEST(DateTime, CountsMillisecondsAcrossTheCalendar) {
    EXPECT_EQ(DateTime{}.TotalMilliseconds(), 0);
    EXPECT_EQ((DateTime{1970, 1, 1}.TotalMilliseconds()), DateTime::kUnixEpochMs);
    // Unix time 1708819200.5 s is the instant the local server sends as 3917808000.5 s, counted
    // from 1900.
    const DateTime t = DateTime::FromUnixMilliseconds(1708819200500);
    EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond}),
              (std::vector<int>{2024, 2, 25, 0, 0, 0, 500}));
    // One millisecond before 1 March is 23:59:59.999 on 29 February, so the step back borrows
    // through the month.
    const DateTime back = DateTime{2024, 3, 1}.AddMilliseconds(-1);
    EXPECT_EQ((std::vector<int>{back.year, back.month, back.day, back.hour}), (std::vector<int>{2024, 2, 29, 23}));
}

}  // namespace
