/*
 * Asks an NTP server for the time once and keeps the answer, moved to UTC+8, beside the device's
 * local time at that moment. Later readings add the local time elapsed since then to the stored
 * answer, without using the network. InitTime has to run before GetCurrentTime or GetDay, since
 * both build on that stored pair. The query blocks the calling thread, and when it fails the
 * device's UTC clock takes the server's place.
 */
#include "online/NetworkTime.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <optional>

#include "build_settings.h"
#include "platform/engine/Log.h"

std::atomic<NetworkTime*> NetworkTime::instance{nullptr};
std::mutex NetworkTime::locker;

namespace {

constexpr int64_t kUtcPlus8Ms = 8 * 3'600'000LL;
constexpr size_t kPacketSize = 48;

// std::tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 becomes January
// 2024.
DateTime FromTm(const std::tm& tm, int millisecond) {
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millisecond};
}

int64_t MachineNowMs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

// A moment of the device's clock (ms since 1970 UTC) in the device's time zone.
DateTime LocalTimeOf(int64_t unixMs) {
    int64_t seconds = unixMs / 1000, ms = unixMs % 1000;
    // Division truncates toward zero, so moments before 1970 need a borrow: -1 ms becomes second
    // -1 with 999 ms.
    if (ms < 0) ms += 1000, --seconds;
    const auto t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return FromTm(tm, static_cast<int>(ms));
}

// Each byte is widened to unsigned before shifting, since shifting a promoted int by 24 could
// reach its sign bit. Bytes 0, 0, 1, 2 give 258.
uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Closes the socket on every way out.
struct Socket {
    int fd = -1;
    ~Socket() {
        if (fd >= 0) close(fd);
    }
};

// Milliseconds since 1900-01-01 00:00 UTC of the server's transmit timestamp, or none.
std::optional<uint64_t> QueryServer(const std::string& server) {
    std::string host = server, port = "123";
    // Splits at the last colon: "host:1123" gives "host" and port "1123", while a name without a
    // colon keeps port 123.
    if (const size_t colon = server.rfind(':'); colon != std::string::npos) {
        host = server.substr(0, colon);
        port = server.substr(colon + 1);
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || !found) return std::nullopt;
    Socket sock;
    sock.fd = socket(AF_INET, SOCK_DGRAM, 0);
    // Connecting a datagram socket exchanges no packets; it fixes the peer, so send needs no
    // address and recv takes datagrams only from that peer.
    const bool connected = sock.fd >= 0 && connect(sock.fd, found->ai_addr, found->ai_addrlen) == 0;
    // Freed only after connect, which reads the address out of this list.
    freeaddrinfo(found);
    if (!connected) return std::nullopt;
    // A lost datagram is never reported, so without this limit recv could wait forever. 5000 ms
    // splits into 5 s and 0 µs.
    timeval timeout{NetworkTime::kReceiveTimeoutMs / 1000, (NetworkTime::kReceiveTimeoutMs % 1000) * 1000};
    if (setsockopt(sock.fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) != 0) return std::nullopt;

    unsigned char packet[kPacketSize] = {0x1B};  // leap 0, version 3, mode 3 (client)
    if (send(sock.fd, packet, sizeof packet, 0) != static_cast<ssize_t>(sizeof packet)) return std::nullopt;
    ssize_t got;
    // A signal can interrupt the wait without any reply having come, so that case waits again; a
    // time-out ends the loop.
    do {
        got = recv(sock.fd, packet, sizeof packet, 0);
    } while (got < 0 && errno == EINTR);
    // A reply shorter than a whole packet carries no timestamp to trust.
    if (got != static_cast<ssize_t>(sizeof packet)) return std::nullopt;
    // The transmit timestamp fills the last eight bytes: whole seconds since 1900, then a fraction
    // in units of 1/2^32 second. A fraction of 0x80000000 gives 500 ms. The 64-bit types keep both
    // products from overflowing.
    const uint64_t seconds = BigEndian32(packet + 40), fraction = BigEndian32(packet + 44);
    return seconds * 1000 + ((fraction * 1000) >> 32);
}

std::string Format(const DateTime& t) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second, t.millisecond);
    return text;
}

}  // namespace

NetworkTime::NetworkTime() : TIME_SERVER_URL(build_settings::kNtpHost) {}

NetworkTime* NetworkTime::GetInstance() {
    // The acquire load pairs with the release store below, so a thread that sees the pointer also
    // sees the finished object. The second look under the lock stops two threads from each
    // creating one.
    NetworkTime* current = instance.load(std::memory_order_acquire);
    if (!current) {
        std::lock_guard lock(locker);
        current = instance.load(std::memory_order_relaxed);
        if (!current) {
            current = new NetworkTime();  // lives for the run
            instance.store(current, std::memory_order_release);
        }
    }
    return current;
}

void NetworkTime::InitTime() { GetNetworkTime(); }

DateTime NetworkTime::GetNetworkTime() {
    if (const auto ms = QueryServer(TIME_SERVER_URL)) {
        initTime = DateTime{1900, 1, 1}.AddMilliseconds(static_cast<int64_t>(*ms) + kUtcPlus8Ms);
        // Taken right after the answer, because the two values must describe the same moment; a
        // gap between them would shift every later reading.
        initLocalTime = LocalNow();
        engine::Log::Info("network time " + Format(initTime));
    } else {
        initTime = UtcNow().AddMilliseconds(kUtcPlus8Ms);
        initLocalTime = LocalNow();
    }
    return initTime;
}

// If the stored pair is 12:00 and 09:00 and the local clock now shows 09:10, the result is 12:10.
DateTime NetworkTime::GetCurrentTime() {
    return initTime.AddMilliseconds(LocalNow().TotalMilliseconds() - initLocalTime.TotalMilliseconds());
}

// kDayMs is 64-bit, so the product does not overflow int, which 25 days would. At 18:30 on 5
// March, GetDay(1) gives 6 March 00:00; negative values go back.
DateTime NetworkTime::GetDay(int day) { return GetCurrentTime().AddMilliseconds(day * DateTime::kDayMs).Date(); }

DateTime NetworkTime::LocalNow() const { return LocalTimeOf(DeviceNowMs()); }

DateTime NetworkTime::UtcNow() const { return DateTime::FromUnixMilliseconds(DeviceNowMs()); }

int64_t NetworkTime::DeviceNowMs() const { return deviceClock ? deviceClock() : MachineNowMs(); }
