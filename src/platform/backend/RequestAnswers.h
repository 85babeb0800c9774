// The first answer to each changing request that a client named by an id (RequestId in the
// records): the same id again, a retry after an answer was lost, gets that answer and changes
// nothing. An answer is kept for a day, and an account keeps its last kMaxPerAccount only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/backend/Database.h"
#include "platform/backend/Operation.h"

namespace backend {

// A changing request as the answers know it: its client's id (none: nothing is kept) and a
// digest of the whole request, to tell a repeat from another request sent under that id.
struct RequestKey {
    std::optional<std::string> id;
    std::string digest;
};

class RequestAnswers {
public:
    static constexpr int64_t kKeepMs = 24 * 3'600'000;
    static constexpr int kMaxPerAccount = 256;

    explicit RequestAnswers(Database& db) : db_(db) {}
    // The answer kept for the key's id, if one is. Throws a Refusal for an id that is not
    // well formed, or one that named another request.
    std::optional<std::string> Find(int64_t account, Operation op, const RequestKey& key, int64_t now);
    // Keeps `answer` for the key's id (inside the transaction of the change it answers).
    void Keep(int64_t account, Operation op, const RequestKey& key, const std::string& answer, int64_t now);

private:
    Database& db_;
};

}  // namespace backend
