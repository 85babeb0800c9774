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
    static constexpr int kPerMinute = 60;  // far above the game's bursts (a start, its steps, an error)

    explicit PlayerEvents(Database& db) : db_(db) {}
    // Throws a Refusal when the account has written kPerMinute events in the minute before `now`.
    void CheckRate(int64_t account, int64_t now);
    // Refuses a name outside 1..64 letters, digits and "_", a body that is not an object, and
    // a body over 30,000 bytes of JSON text.
    WriteEventResponse Write(int64_t account, const WritePlayerEventRequest& request, int64_t now);
    // In the order written; only `name`'s when given.
    std::vector<StoredEvent> List(const std::optional<std::string>& name);

private:
    Database& db_;
};

}  // namespace backend
