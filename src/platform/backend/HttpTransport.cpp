#include "platform/backend/HttpTransport.h"

#include "platform/backend/HttpEnvelope.h"

namespace backend {

Outcome<Json> HttpTransport::Call(Operation op, const std::string& ticket, const Json& request) {
    net::HttpClient::Headers headers;
    if (!ticket.empty()) headers.emplace_back("X-Authorization", ticket);
    std::string why;
    const std::optional<net::HttpReply> reply = client_.Post(
        std::string("/Client/") + OperationName(op), headers, DumpJson(request), kTimeout, why);
    if (reply) return HttpEnvelope::Read(reply->status, reply->body);
    Outcome<Json> outcome;
    outcome.error = BackendError::Make(ErrorCode::ServiceUnavailable,
                                       "the service at " + url_ + " did not answer: " + why);
    return outcome;
}

}  // namespace backend
