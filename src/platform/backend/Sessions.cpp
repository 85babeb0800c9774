/*
 * Tracks logins in two tables under one mutex: one finds the account of a ticket's digest, the
 * other lists each account's digests in login order so that the oldest can be dropped. Add
 * receives a digest while Require hashes the ticket itself, so callers of Add must use the same
 * Sha256Hex form.
 */
#include "platform/backend/Sessions.h"

#include "platform/backend/RandomId.h"
#include "platform/backend/Refusal.h"

namespace backend {

void Sessions::Add(int64_t account, const std::string& digest, int64_t now) {
    std::lock_guard lock(mutex_);
    if (now - lastSweep_ > 60'000) SweepExpired(now);  // at most once a minute
    std::deque<std::string>& mine = sessionsOf_[account];
    mine.push_back(digest);
    sessions_[digest] = {account, now + kLifetimeMs};
    // With A, B, C and D logged in, adding E makes five, so A leaves both tables.
    while (mine.size() > kPerAccount) {
        sessions_.erase(mine.front());
        mine.pop_front();
    }
}

void Sessions::SweepExpired(int64_t now) {
    lastSweep_ = now;
    // The order matters: expired sessions go first, then digests without a session, then accounts
    // without digests.
    std::erase_if(sessions_, [now](const auto& s) { return s.second.expires <= now; });
    for (auto& [id, digests] : sessionsOf_)
        std::erase_if(digests, [this](const std::string& d) { return !sessions_.count(d); });
    std::erase_if(sessionsOf_, [](const auto& entry) { return entry.second.empty(); });
}

int64_t Sessions::Require(const std::string& ticket, int64_t now) {
    if (ticket.empty()) throw Refusal(ErrorCode::NotAuthenticated, "the call needs a session ticket; log in first");
    const std::string digest = Sha256Hex(ticket);
    std::lock_guard lock(mutex_);
    auto it = sessions_.find(digest);
    if (it == sessions_.end()) throw Refusal(ErrorCode::NotAuthenticated, "the session ticket is not valid");
    if (it->second.expires <= now) {
        // The digest stays in sessionsOf_ until a sweep or newer logins remove it; erasing its
        // session again does nothing.
        sessions_.erase(it);
        throw Refusal(ErrorCode::NotAuthenticated, "the session has expired; log in again");
    }
    return it->second.account;
}

void Sessions::Retain(const std::function<bool(int64_t account)>& keep) {
    std::lock_guard lock(mutex_);
    try {
        for (auto it = sessionsOf_.begin(); it != sessionsOf_.end();) {
            // Called with the mutex held, so keep must not call back into this object.
            if (keep(it->first)) {
                ++it;
                continue;
            }
            for (const std::string& digest : it->second) sessions_.erase(digest);
            it = sessionsOf_.erase(it);
        }
    } catch (...) {
        // Some accounts have not been judged yet, so none may stay.
        sessions_.clear();
        sessionsOf_.clear();
        throw;
    }
}

}  // namespace backend
