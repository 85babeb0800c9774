// Player events as rows: name, body (JSON object text), account and the service's time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/Database.h"
#include "platform/backend/Records.h"

namespace backend {

struct StoredEvent {
    std::string EventId, EventName, PlayFabId, Body;
    int64_t Timestamp = 0;
};

class PlayerEvents {
public:
    explicit PlayerEvents(Database& db) : db_(db) {}
    // Refuses a name outside 1..64 letters, digits and "_", a body that is not an object, and
    // a body over 30,000 bytes of JSON text.
    WriteEventResponse Write(int64_t account, const WritePlayerEventRequest& request, int64_t now);
    // In the order written; only `name`'s when given.
    std::vector<StoredEvent> List(const std::optional<std::string>& name);

private:
    Database& db_;
};

}  // namespace backend
