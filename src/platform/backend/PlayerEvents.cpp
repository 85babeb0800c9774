/*
 * Checks, stores and lists player events, kept as rows of player_events. Write tests the name and
 * body, gives the event a random id and inserts one row; List reads rows back with the player's id
 * joined in from accounts. CheckRate counts those same rows, and Write does not call it, so a
 * caller that wants the limit must call it before Write, with `now` in milliseconds for both.
 */
#include "platform/backend/PlayerEvents.h"

#include <algorithm>

#include "platform/backend/RandomId.h"
#include "platform/backend/Refusal.h"

namespace backend {

namespace {

constexpr size_t kMaxBodyBytes = 30000;

bool IsEventName(const std::string& name) {
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

}  // namespace

void PlayerEvents::CheckRate(int64_t account, int64_t now) {
    // With now = 100000, rows stamped after 40000 count; one stamped exactly 40000 has left the
    // window.
    Statement& q = db_.Prepare("SELECT COUNT(*) FROM player_events WHERE account = ? AND server_ms > ?")
                       .BindAll(account, now - 60'000);
    const int64_t written = q.Step() ? q.Int(0) : 0;
    q.Reset();
    // 59 rows in the window let one more event through, 60 refuse it.
    if (written >= kPerMinute)
        throw Refusal(ErrorCode::LimitExceeded, "too many events in a minute; this one was not kept");
}

WriteEventResponse PlayerEvents::Write(int64_t account, const WritePlayerEventRequest& request, int64_t now) {
    if (!IsEventName(request.EventName))
        throw Refusal(ErrorCode::InvalidParams, "an event name has 1 to 64 letters, digits or '_'")
            .Detail("EventName", request.EventName.substr(0, 64));
    if (!request.Body.is_object()) throw Refusal(ErrorCode::InvalidParams, "an event body is a JSON object");
    // The replace handler puts U+FFFD where the text is not valid UTF-8; the default handler would
    // throw. The size limit is measured on this compact text, the same text that is stored.
    const std::string body = request.Body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (body.size() > kMaxBodyBytes)
        throw Refusal(ErrorCode::InvalidParams, "an event body holds at most 30000 bytes of JSON text");
    WriteEventResponse response{RandomHex(8)};
    db_.Prepare("INSERT INTO player_events(event_id, account, name, body, server_ms) VALUES(?, ?, ?, ?, ?)")
        .BindAll(response.EventId, account, request.EventName, body, now)
        .Run();
    return response;
}

std::vector<StoredEvent> PlayerEvents::List(const std::optional<std::string>& name) {
    std::vector<StoredEvent> events;
    // The inner join leaves out an event whose account has no row in accounts.
    Statement& q = name ? db_.Prepare("SELECT e.event_id, e.name, a.playfab_id, e.body, e.server_ms FROM player_events e "
                                      "JOIN accounts a ON a.id = e.account WHERE e.name = ? ORDER BY e.id")
                              .BindAll(*name)
                        : db_.Prepare("SELECT e.event_id, e.name, a.playfab_id, e.body, e.server_ms FROM player_events e "
                                      "JOIN accounts a ON a.id = e.account ORDER BY e.id");
    while (q.Step()) events.push_back({q.Text(0), q.Text(1), q.Text(2), q.Text(3), q.Int(4)});
    return events;
}

}  // namespace backend
