// The client's way to the service over HTTP: an operation's request as JSON, POSTed to
// /Client/<Operation> with the session ticket in X-Authorization, and the answer's data or
// the service's error back. Runs on the client's worker; an answer that does not come
// within kTimeout, or no connection at all, is ServiceUnavailable saying why.
#pragma once

#include <chrono>
#include <string>

#include "platform/backend/Operation.h"
#include "platform/backend/Outcome.h"
#include "platform/backend/RecordJson.h"
#include "platform/net/HttpClient.h"

namespace backend {

class HttpTransport {
public:
    static constexpr std::chrono::milliseconds kTimeout{10'000};

    // `caFile` empty: the system's certificate authorities (https only).
    HttpTransport(net::ServerUrl server, std::string url, std::string caFile)
        : client_(std::move(server), std::move(caFile)), url_(std::move(url)) {}

    Outcome<Json> Call(Operation op, const std::string& ticket, const Json& request);

private:
    net::HttpClient client_;
    std::string url_;
};

}  // namespace backend
