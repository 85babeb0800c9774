#include "platform/backend/HttpGateway.h"

#include <optional>

namespace backend {

namespace {

constexpr const char* kClientRoute = "/Client/";

net::HttpResponse Refusal(int status, ErrorCode code, const std::string& message) {
    BackendError error = BackendError::Make(code, message);
    error.HttpCode = status;
    const EndpointAnswer answer = ServiceEndpoint::Refuse(error);
    return {answer.status, answer.body};
}

net::HttpServerOptions WithBodyLimit(net::HttpServerOptions options) {
    options.maxBodyBytes = ServiceEndpoint::kMaxBodyBytes;
    return options;
}

}  // namespace

HttpGateway::HttpGateway(ServiceEndpoint& endpoint, net::HttpServerOptions options)
    : endpoint_(endpoint),
      server_(
          WithBodyLimit(std::move(options)),
          [this](const net::HttpRequest& request) { return Route(request); },
          [](int status, const std::string& why) {
              return Refusal(status, ErrorCode::InvalidParams, why);
          }) {}

net::HttpResponse HttpGateway::Route(const net::HttpRequest& request) {
    const std::string& target = request.target;
    if (target == "/health") {
        if (request.method != "GET")
            return Refusal(405, ErrorCode::InvalidParams, "/health takes GET");
        const EndpointAnswer answer = endpoint_.Health();
        return {answer.status, answer.body};
    }
    std::optional<Operation> op;
    if (target.rfind(kClientRoute, 0) == 0)
        op = ParseOperation(target.substr(std::char_traits<char>::length(kClientRoute)));
    if (!op) return Refusal(404, ErrorCode::InvalidParams, "the service has no route " + target);
    if (request.method != "POST")
        return Refusal(405, ErrorCode::InvalidParams, target + " takes POST");
    const EndpointAnswer answer =
        endpoint_.Answer({*op, request.Header("x-authorization"), request.body, request.peer});
    return {answer.status, answer.body};
}

}  // namespace backend
