// The request ids the client gives the calls that change something. Each call gets a fresh
// random id, except one that repeats its operation's last failed call: a retry after an
// answer that never came (a time-out, a dropped connection) keeps the id, so that a service
// which did the first call answers the retry with its first answer instead of doing it twice.
// Ids are drawn on the thread that sends; outcomes arrive on the worker.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "platform/backend/Operation.h"

namespace backend {

class RetryIds {
public:
    struct Sent {
        std::string id;
        std::string request;  // the request's text without its id
    };
    // The id for `request` (the request's text without an id).
    Sent For(Operation op, std::string request);
    void Answered(Operation op, const Sent& sent, bool ok);

private:
    std::mutex mutex_;
    std::map<Operation, Sent> failed_;  // each operation's last failed call
};

}  // namespace backend
