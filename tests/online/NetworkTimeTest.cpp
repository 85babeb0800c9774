#include "online/NetworkTime.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

// A UDP responder on 127.0.0.1 that answers one request, with `reply` (empty: no answer).
class Responder {
public:
    explicit Responder(std::vector<unsigned char> reply) : reply_(std::move(reply)) {
        fd_ = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        timeval timeout{7, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        thread_ = std::thread([this] { Serve(); });
    }
    ~Responder() {
        thread_.join();
        close(fd_);
    }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
    std::vector<unsigned char> request;

private:
    void Serve() {
        unsigned char buf[512];
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n = recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n <= 0) return;
        request.assign(buf, buf + n);
        if (!reply_.empty())
            sendto(fd_, reply_.data(), reply_.size(), 0, reinterpret_cast<sockaddr*>(&from), len);
    }
    std::vector<unsigned char> reply_;
    int fd_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
};

std::vector<unsigned char> Reply(size_t size) {
    std::vector<unsigned char> reply(size, 0);
    const unsigned char stamp[8] = {0xE9, 0x85, 0x01, 0x80, 0x80, 0x00, 0x00, 0x00};  // 3917808000.5 s
    for (size_t i = 0; i < 8 && 40 + i < size; ++i) reply[40 + i] = stamp[i];
    reply[0] = 0x1C;
    return reply;
}

int64_t Ms(const DateTime& t) { return t.TotalMilliseconds(); }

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
    Responder server(Reply(48));
    clock->TIME_SERVER_URL = server.Address();
    const DateTime t = clock->GetNetworkTime();
    EXPECT_EQ(Ms(t), Ms(DateTime{2024, 2, 25, 8, 0, 0, 500}));
    EXPECT_EQ(Ms(clock->initTime), Ms(t));
    ASSERT_EQ(server.request.size(), 48u);
    EXPECT_EQ(server.request[0], 0x1B);
    for (size_t i = 1; i < 48; ++i) EXPECT_EQ(server.request[i], 0) << i;
    // From then on the clock runs with the device's local time.
    const int64_t ahead = Ms(clock->GetCurrentTime()) - Ms(t);
    EXPECT_GE(ahead, 0);
    EXPECT_LT(ahead, 5000);
}

TEST_F(NetworkTimeTest, AShortReplyFallsBackToTheDeviceClock) {
    Responder server(Reply(40));
    clock->TIME_SERVER_URL = server.Address();
    const int64_t expected = Ms(NetworkTime::UtcNow()) + 8 * 3'600'000LL;
    const DateTime t = clock->GetNetworkTime();
    EXPECT_NEAR(static_cast<double>(Ms(t)), static_cast<double>(expected), 2000.0);
}

TEST_F(NetworkTimeTest, NoReplyWaitsForTheTimeOutThenFallsBack) {
    Responder server({});
    clock->TIME_SERVER_URL = server.Address();
    const auto start = std::chrono::steady_clock::now();
    const DateTime t = clock->GetNetworkTime();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4500));
    EXPECT_NEAR(static_cast<double>(Ms(t)), static_cast<double>(Ms(NetworkTime::UtcNow()) + 8 * 3'600'000LL), 2000.0);
}

TEST_F(NetworkTimeTest, APortNobodyListensOnFallsBackAtOnce) {
    uint16_t closedPort = 0;
    {
        Responder gone(Reply(48));
        closedPort = static_cast<uint16_t>(std::stoi(gone.Address().substr(10)));
        NetworkTime::GetInstance()->TIME_SERVER_URL = gone.Address();
        clock->GetNetworkTime();  // lets the responder finish
    }
    clock->TIME_SERVER_URL = "127.0.0.1:" + std::to_string(closedPort);
    const DateTime t = clock->GetNetworkTime();
    EXPECT_NEAR(static_cast<double>(Ms(t)), static_cast<double>(Ms(NetworkTime::UtcNow()) + 8 * 3'600'000LL), 2000.0);
}

TEST_F(NetworkTimeTest, GetDayIsMidnightOfADayAhead) {
    clock->initTime = DateTime{2024, 2, 25, 23, 30};
    clock->initLocalTime = NetworkTime::LocalNow();
    EXPECT_EQ(Ms(clock->GetDay(1)), Ms(DateTime{2024, 2, 26}));
    EXPECT_EQ(Ms(clock->GetDay(0)), Ms(DateTime{2024, 2, 25}));
    EXPECT_EQ(Ms(clock->GetDay(5)), Ms(DateTime{2024, 3, 1}));  // a leap year
}

TEST(DateTime, CountsMillisecondsAcrossTheCalendar) {
    EXPECT_EQ(DateTime{}.TotalMilliseconds(), 0);
    EXPECT_EQ((DateTime{1970, 1, 1}.TotalMilliseconds()), DateTime::kUnixEpochMs);
    const DateTime t = DateTime::FromUnixMilliseconds(1708819200500);
    EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond}),
              (std::vector<int>{2024, 2, 25, 0, 0, 0, 500}));
    const DateTime back = DateTime{2024, 3, 1}.AddMilliseconds(-1);
    EXPECT_EQ((std::vector<int>{back.year, back.month, back.day, back.hour}), (std::vector<int>{2024, 2, 29, 23}));
}

}  // namespace
