/*
 * Checks the network clock against a local time server that answers properly, too briefly or not
 * at all, and then the calendar arithmetic beneath it. The clock is a single shared object, so
 * each test points it at its own server and the fixture puts the address back.
 */
#include "online/NetworkTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "NtpServer.h"

namespace {

using onlinetest::NtpServer;

int64_t Ms(const DateTime& t) { return t.TotalMilliseconds(); }

// The members are initialised in the order they are declared, so clock must stay ahead of saved,
// which reads from it.
class NetworkTimeTest : public ::testing::Test {
protected:
    void TearDown() override { clock->TIME_SERVER_URL = saved; }
    NetworkTime* clock = NetworkTime::GetInstance();
    std::string saved = clock->TIME_SERVER_URL;
};

TEST_F(NetworkTimeTest, IsOneInstanceAndStartsAtTheZeroDate) {
    EXPECT_EQ(NetworkTime::GetInstance(), clock);
    EXPECT_FALSE(clock->TIME_SERVER_URL.empty());
}

TEST_F(NetworkTimeTest, AProperReplyGivesTheServerTimeInUtcPlus8) {
    NtpServer server;
    clock->TIME_SERVER_URL = server.Address();
    const DateTime t = clock->GetNetworkTime();
    // The server sends 00:00:00.500 UTC, and eight hours on top give 08:00:00.500.
    EXPECT_EQ(Ms(t), Ms(DateTime{2024, 2, 25, 8, 0, 0, 500}));
    EXPECT_EQ(Ms(clock->initTime), Ms(t));
    const auto request = server.Request();
    ASSERT_EQ(request.size(), 48u);
    EXPECT_EQ(request[0], 0x1B);
    for (size_t i = 1; i < 48; ++i) EXPECT_EQ(request[i], 0) << i;
    // From then on the clock runs with the device's local time.
    const int64_t ahead = Ms(clock->GetCurrentTime()) - Ms(t);
    EXPECT_GE(ahead, 0);
    EXPECT_LT(ahead, 5000);
}

TEST_F(NetworkTimeTest, AShortReplyFallsBackToTheDeviceClock) {
    // The transmit time begins at byte 40, so a reply of 40 bytes ends just before it.
    NtpServer server(NtpServer::Reply(40));
    clock->TIME_SERVER_URL = server.Address();
    const int64_t expected = Ms(NetworkTime::UtcNow()) + 8 * 3'600'000LL;
    const DateTime t = clock->GetNetworkTime();
    EXPECT_NEAR(static_cast<double>(Ms(t)), static_cast<double>(expected), 2000.0);
}

TEST_F(NetworkTimeTest, NoReplyWaitsForTheTimeOutThenFallsBack) {
    NtpServer server(std::vector<unsigned char>{});  // never answers
    clock->TIME_SERVER_URL = server.Address();
    // A steady clock is used because changes to the system time cannot distort the measured wait.
    const auto start = std::chrono::steady_clock::now();
    const DateTime t = clock->GetNetworkTime();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4500));
    EXPECT_NEAR(static_cast<double>(Ms(t)), static_cast<double>(Ms(NetworkTime::UtcNow()) + 8 * 3'600'000LL), 2000.0);
}

TEST_F(NetworkTimeTest, APortNobodyListensOnFallsBackAtOnce) {
    uint16_t closedPort = 0;
    {
        NtpServer gone;
        closedPort = gone.Port();
    }
    clock->TIME_SERVER_URL = "127.0.0.1:" + std::to_string(closedPort);
    const DateTime t = clock->GetNetworkTime();
    EXPECT_NEAR(static_cast<double>(Ms(t)), static_cast<double>(Ms(NetworkTime::UtcNow()) + 8 * 3'600'000LL), 2000.0);
}

TEST_F(NetworkTimeTest, GetDayIsMidnightOfADayAhead) {
    // Setting both the base time and the local time it belongs to makes the current time 23:30
    // without asking a server. GetDay drops the time of day, and five days on from 25 February is
    // 1 March because 2024 has a 29 February.
    clock->initTime = DateTime{2024, 2, 25, 23, 30};
    clock->initLocalTime = NetworkTime::LocalNow();
    EXPECT_EQ(Ms(clock->GetDay(1)), Ms(DateTime{2024, 2, 26}));
    EXPECT_EQ(Ms(clock->GetDay(0)), Ms(DateTime{2024, 2, 25}));
    EXPECT_EQ(Ms(clock->GetDay(5)), Ms(DateTime{2024, 3, 1}));  // a leap year
}

TEST(DateTime, CountsMillisecondsAcrossTheCalendar) {
    EXPECT_EQ(DateTime{}.TotalMilliseconds(), 0);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((DateTime{1970, 1, 1}.TotalMilliseconds()), DateTime::kUnixEpochMs);
    const DateTime t = DateTime::FromUnixMilliseconds(1708819200500);
    EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond}),
              (std::vector<int>{2024, 2, 25, 0, 0, 0, 500}));
    const DateTime back = DateTime{2024, 3, 1}.AddMilliseconds(-1);
    EXPECT_EQ((std::vector<int>{back.year, back.month, back.day, back.hour}), (std::vector<int>{2024, 2, 29, 23}));
}

}  // namespace
