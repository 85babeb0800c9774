// Who is logged in: the sessions of a service by the SHA-256 of their tickets (the tickets
// themselves are never kept), each ending a day after its login, at most a few per account.
// Safe to use from several threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace backend {

class Sessions {
public:
    static constexpr int64_t kLifetimeMs = 24 * 3'600'000;
    static constexpr size_t kPerAccount = 4;  // a fifth login ends the oldest session

    void Add(int64_t account, const std::string& digest, int64_t now);
    // The account of the session of `ticket`; a Refusal (NotAuthenticated) when there is none.
    int64_t Require(const std::string& ticket, int64_t now);
    // Keeps the sessions of the accounts `keep` accepts; all are dropped when it throws.
    void Retain(const std::function<bool(int64_t account)>& keep);

private:
    struct Session {
        int64_t account = 0;
        int64_t expires = 0;
    };
    void SweepExpired(int64_t now);

    std::mutex mutex_;
    std::unordered_map<std::string, Session> sessions_;  // by SHA-256 of the ticket
    std::unordered_map<int64_t, std::deque<std::string>> sessionsOf_;  // each account's, oldest first
    int64_t lastSweep_ = 0;
};

}  // namespace backend
