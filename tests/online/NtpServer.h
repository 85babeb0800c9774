// An NTP server on 127.0.0.1 for tests and benchmarks: it answers every request at once with
// the same reply (none at all for an empty reply) until it is destroyed.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace onlinetest {

class NtpServer {
public:
    // A whole reply whose transmit time is 2024-02-25 00:00:00.500 UTC, cut to `size` bytes.
    static std::vector<unsigned char> Reply(size_t size = 48) {
        std::vector<unsigned char> reply(size, 0);
        const unsigned char stamp[8] = {0xE9, 0x85, 0x01, 0x80, 0x80, 0x00, 0x00, 0x00};  // 3917808000.5 s
        for (size_t i = 0; i < 8 && 40 + i < size; ++i) reply[40 + i] = stamp[i];
        if (size > 0) reply[0] = 0x1C;
        return reply;
    }

    explicit NtpServer(std::vector<unsigned char> reply = Reply()) : reply_(std::move(reply)) {
        fd_ = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        timeval timeout{0, 20'000};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        thread_ = std::thread([this] { Serve(); });
    }
    ~NtpServer() {
        stop_ = true;
        thread_.join();
        close(fd_);
    }
    NtpServer(const NtpServer&) = delete;
    NtpServer& operator=(const NtpServer&) = delete;

    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
    uint16_t Port() const { return port_; }
    // The last request received.
    std::vector<unsigned char> Request() {
        std::lock_guard lock(mutex_);
        return request_;
    }

private:
    void Serve() {
        while (!stop_) {
            unsigned char buf[512];
            sockaddr_in from{};
            socklen_t len = sizeof from;
            const ssize_t n = recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
            if (n <= 0) continue;
            {
                std::lock_guard lock(mutex_);
                request_.assign(buf, buf + n);
            }
            if (!reply_.empty()) sendto(fd_, reply_.data(), reply_.size(), 0, reinterpret_cast<sockaddr*>(&from), len);
        }
    }
    std::vector<unsigned char> reply_;
    int fd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<unsigned char> request_;
    std::thread thread_;  // last: starts after the rest is ready
};

}  // namespace onlinetest
