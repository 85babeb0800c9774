// What a client may send for the player statistics: only those the seed gave a client range,
// each value in it (a score, or the increment of a count). The others are the service's own,
// raised by its rewards; a name the service does not know is refused, never defined.
#pragma once

#include <cstdint>
#include <string>

#include "platform/backend/Database.h"

namespace backend {

class ClientStatistics {
public:
    explicit ClientStatistics(Database& db) : db_(db) {}
    // Throws a Refusal unless a client may send `value` for `name`. True when the statistic is
    // the count a game sends as it starts.
    bool Check(const std::string& name, int32_t value);

private:
    Database& db_;
};

}  // namespace backend
