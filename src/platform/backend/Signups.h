// New accounts by the address they came from, for the last minute only: a client on another
// machine may make a few accounts a minute, so one address cannot fill the boards with them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/backend/Database.h"

namespace backend {

class Signups {
public:
    static constexpr int kPerAddressPerMinute = 5;

    explicit Signups(Database& db) : db_(db) {}
    // Throws a Refusal when `address` has made kPerAddressPerMinute accounts in the minute
    // before `now`.
    void Check(const std::string& address, int64_t now);
    // Counts an account made from `address`, and forgets those older than a minute.
    void Record(const std::string& address, int64_t now);

private:
    Database& db_;
};

}  // namespace backend
