/*
 * Stores and replays answers in the request_answers table, which holds one row per account and
 * request id. Find returns a stored answer only when operation and digest both match, and refuses
 * the id otherwise; Keep writes the row and clears out expired and surplus ones. Both dereference
 * key.id, so it must be set.
 */
#include "platform/backend/RequestAnswers.h"

#include <algorithm>

#include "platform/backend/Refusal.h"

namespace backend {

namespace {

bool IsRequestId(const std::string& id) {
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

}  // namespace

std::optional<std::string> RequestAnswers::Find(int64_t account, Operation op, const RequestKey& key, int64_t now) {
    const std::string& id = *key.id;
    if (!IsRequestId(id))
        throw Refusal(ErrorCode::InvalidParams, "a request id has 1 to 64 letters, digits, '-' or '_'")
            .Detail("RequestId", id.substr(0, 64));
    // A row exactly kKeepMs old is already expired here, matching the delete in Keep.
    Statement& q = db_.Prepare("SELECT operation, request_digest, answer FROM request_answers "
                               "WHERE account = ? AND request_id = ? AND created_ms > ?")
                       .BindAll(account, id, now - kKeepMs);
    if (!q.Step()) return std::nullopt;
    const bool same = q.Text(0) == OperationName(op) && q.Text(1) == key.digest;
    std::string answer = q.Text(2);
    // Reset comes after the columns are copied out and before the throw, so a refusal leaves no
    // read open.
    q.Reset();
    if (!same)
        throw Refusal(ErrorCode::InvalidParams, "this request id was given to another request")
            .Detail("RequestId", id);
    return answer;
}

void RequestAnswers::Keep(int64_t account, Operation op, const RequestKey& key, const std::string& answer,
                          int64_t now) {
    db_.Prepare("DELETE FROM request_answers WHERE account = ? AND created_ms <= ?")
        .BindAll(account, now - kKeepMs)
        .Run();
    db_.Prepare("INSERT OR REPLACE INTO request_answers(account, request_id, operation, request_digest, answer, "
                "created_ms) VALUES(?, ?, ?, ?, ?, ?)")
        .BindAll(account, *key.id, OperationName(op), key.digest, answer, now)
        .Run();
    // Skips the account's newest kMaxPerAccount rows and deletes the rest: of 257, the one with
    // the lowest id goes. LIMIT -1 means no limit; SQLite needs it before OFFSET.
    db_.Prepare("DELETE FROM request_answers WHERE account = ? AND id IN (SELECT id FROM request_answers "
                "WHERE account = ? ORDER BY id DESC LIMIT -1 OFFSET ?)")
        .BindAll(account, account, kMaxPerAccount)
        .Run();
}

}  // namespace backend
