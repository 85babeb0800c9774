// The service's HTTP way in: routes of an HTTP server onto the service endpoint.
//   POST /Client/<Operation>   header X-Authorization: the session ticket (not for the login)
//   GET  /health               200 {"status":"ok"} while the service is open, else 503
// Everything else is answered 404 or 405 in the service's error envelope.
#pragma once

#include <cstdint>
#include <string>

#include "platform/backend/ServiceEndpoint.h"
#include "platform/net/HttpServer.h"

namespace backend {

class HttpGateway {
public:
    // `options` gives the address, TLS and limits; the body limit is the endpoint's.
    HttpGateway(ServiceEndpoint& endpoint, net::HttpServerOptions options);
    bool Start(std::string& error) { return server_.Start(error); }
    uint16_t port() const { return server_.port(); }
    // Finishes the calls under way, then stops (the endpoint stays open).
    void Stop() { server_.Stop(); }

    // The answer to one request (what the server's handler threads run).
    net::HttpResponse Route(const net::HttpRequest& request);

private:
    ServiceEndpoint& endpoint_;
    net::HttpServer server_;
};

}  // namespace backend
